#pragma once
namespace tr {
class Scene;
}

namespace content {

// "IndexScene", "LevelScene" and "FreeRideScene" stand in as a titled canvas each until the menus
// are built, so that the game scene's navigation lands somewhere real.
void buildMenuPlaceholder(tr::Scene& scene);

}  // namespace content
