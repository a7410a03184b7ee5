// SPDX-License-Identifier: MIT
#pragma once
// Every scene the game can load, with its builder, in build-index order.
namespace tr {
class SceneCatalogue;
}

namespace content {

void registerScenes(tr::SceneCatalogue& catalogue);
// Makes every class-wide field reachable by "Class::field".
void registerClassFields();

}  // namespace content
