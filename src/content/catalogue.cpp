#include "content/catalogue.h"

#include "app_shell/demo_counter.h"
#include "content/demo_scene.h"
#include "content/game_scene.h"
#include "content/menu_placeholders.h"
#include "content/test_track.h"
#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "menus/drag_handler.h"
#include "menus/menu_flags.h"
#include "menus/settings_scene_manager.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "track/brakes_apply.h"
#include "track/parking_manager.h"
#include "track/roll_stone.h"
#include "track/traffic_collision.h"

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
  DemoCounter::registerClassFields();
  GameSceneManager::registerClassFields();
  CheckPointManager::registerClassFields();
  TrafficCollision::registerClassFields();
  parkingManager::registerClassFields();
  SettingsSceneManager::registerClassFields();
  BrakesApply::registerClassFields();
  tr::CarInput::registerClassFields();
  DragHandler::registerClassFields();
  RollStone::registerClassFields();
  registerMenuClassFields();
}

}  // namespace content
