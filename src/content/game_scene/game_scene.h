// SPDX-License-Identifier: MIT
#pragma once
namespace tr {
class Scene;
}

namespace content {

// "GameScene": the five cars, the per-level marker lists (30 children each, from the level
// content in assets/levels/<environment>_levels.json), the three environments with the track
// of the level being loaded (assets/tracks/), the traffic roots, the HUD with every panel,
// "TimeManager" and the driving controls.
void buildGameScene(tr::Scene& scene);

}  // namespace content
