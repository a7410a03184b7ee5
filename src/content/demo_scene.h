// SPDX-License-Identifier: MIT
#pragma once
namespace tr {
class Scene;
}

namespace content {

// "DemoScene": a counter with a label and two buttons, and a lamp that blinks while the count is
// odd. "DemoOverlay": a panel laid over it additively.
void buildDemoScene(tr::Scene& scene);
void buildDemoOverlay(tr::Scene& scene);

}  // namespace content
