#pragma once
namespace tr {
class Scene;
}

namespace content {

// "GameScene": the five cars, the per-level marker lists (30 children each, positions from
// assets/levels/game_scene.json), the three environments, the traffic roots, the HUD with every
// panel, "TimeManager" and the driving controls.
void buildGameScene(tr::Scene& scene);

}  // namespace content
