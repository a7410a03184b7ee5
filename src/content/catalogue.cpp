#include "content/catalogue.h"

#include "app_shell/demo_counter.h"
#include "content/demo_scene.h"
#include "content/game_scene.h"
#include "content/menu_placeholders.h"
#include "content/test_track.h"
#include "level_play/game_scene_manager.h"
#include "menus/menu_flags.h"
#include "menus/settings_scene_manager.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

namespace content {

void registerScenes(tr::SceneCatalogue& catalogue) {
  catalogue.add("DemoScene", buildDemoScene);
  catalogue.add("DemoOverlay", buildDemoOverlay);
  catalogue.add("TestTrack", buildTestTrack);
  catalogue.add("GameScene", buildGameScene);
  for (const char* menu : {"IndexScene", "LevelScene", "FreeRideScene"}) {
    catalogue.add(menu, buildMenuPlaceholder);
  }
}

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
