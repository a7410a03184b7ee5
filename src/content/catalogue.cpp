// SPDX-License-Identifier: MIT
#include "content/catalogue.h"

#include "app_shell/demo_counter.h"
#include "content/demo_scene.h"
#include "content/game_scene/game_scene.h"
#include "content/menus/menu_scenes.h"
#include "content/test_track.h"
#include "level_play/game_scene_manager.h"
#include "menus/menu_flags.h"
#include "menus/settings_scene_manager.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

namespace content {

// Fills the scene catalogue with name and builder pairs and puts class-wide fields within reach by
// name. The order of the calls here is the build order, so a scene added in the middle moves every
// later one along, and LaunchScene has to stay straight after SplashScene, which moves on to
// whatever follows it.
void registerScenes(tr::SceneCatalogue& catalogue) {
  // The launch path comes first: the splash moves on to the next scene in build order.
  catalogue.add("SplashScene", buildSplashScene);
  catalogue.add("LaunchScene", buildLaunchScene);
  catalogue.add("IndexScene", buildIndexScene);
  catalogue.add("LevelScene", buildLevelScene);
  catalogue.add("FreeRideScene", buildFreeRideScene);
  catalogue.add("SettingsScene", buildSettingsScene);
  catalogue.add("CreditsScene", buildCreditsScene);
  catalogue.add("GameScene", buildGameScene);
  catalogue.add("DemoScene", buildDemoScene);
  catalogue.add("DemoOverlay", buildDemoOverlay);
  catalogue.add("TestTrack", buildTestTrack);
  catalogue.add("WatchOverlay", buildWatchOverlay);
}

// The run state registers its fields through a function of its own; the classes below each hand
// over theirs by type.
void registerClassFields() {
  registerRunStateFields();
  tr::ClassFields::addFrom<DemoCounter>();
  tr::ClassFields::addFrom<GameSceneManager>();
  tr::ClassFields::addFrom<SettingsSceneManager>();
  tr::ClassFields::addFrom<tr::CarInput>();
  tr::ClassFields::addFrom<LevelSceneManager>();
  tr::ClassFields::addFrom<FreeRideManager>();
  tr::ClassFields::addFrom<FreeRideScenemanager>();
}

}  // namespace content
