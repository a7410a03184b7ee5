// SPDX-License-Identifier: MIT
#pragma once
// The launch path and the menu screens.
namespace tr {
class Scene;
class GameObject;
}  // namespace tr

namespace content {

void buildSplashScene(tr::Scene& scene);  // the game's logo
void buildLaunchScene(tr::Scene& scene);  // "Appdelegate" and the fade into the home screen
void buildIndexScene(tr::Scene& scene);   // the home screen and its 3D garage
void buildLevelScene(tr::Scene& scene);
void buildFreeRideScene(tr::Scene& scene);  // laid over the home screen or the game scene
void buildSettingsScene(tr::Scene& scene);
void buildCreditsScene(tr::Scene& scene);

// Laid over a watched run: "SKIP" in a corner and a "REPLAY" tag, and nothing else of the
// run's screens.
void buildWatchOverlay(tr::Scene& scene);

// The fade-and-load screen, on the object "SceneFader", above everything else of the scene.
void buildSceneFader(tr::Scene& scene);

}  // namespace content
