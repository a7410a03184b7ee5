// SPDX-License-Identifier: MIT
#pragma once
// "GameScene" on a level or a free ride, with the keys the menus and the launch would write.
#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "run_state/local_storage.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"
#include "support/scene_fixture.h"

namespace test {

struct GameSceneFixture : SceneFixture {
  struct Launch {
    int level = 1;
    int mode = 2;
    int car = 0;
    std::string timeTable = VarValue::leveltime_;
  };

  explicit GameSceneFixture(Launch l) { load(l); }
  // Delegates instead of giving the constructor above a default argument, which would need
  // Launch's member initialisers before the enclosing class is complete.
  GameSceneFixture() : GameSceneFixture(Launch{}) {}

  // Writes every key before loading, so the scene's start-up code finds them, then steps one frame
  // to let that start-up run. A test may call it again to load another level on the same store and
  // engine.
  void load(const Launch& l) {
    store->setInt("LevelNo", l.level);
    store->setInt("Mode", l.mode);
    store->setInt("carSpawnIndex", l.car);
    store->setString("CONFIGVALUE", "1");
    store->setString("TIMEVALUE", l.timeTable);
    store->setString("SCOREVALUE", VarValue::levelscore);
    engine.scenes().loadScene("GameScene");
    engine.tick(1.f / 60.f);
  }
  GameSceneManager& manager() { return component<GameSceneManager>("GameSceneManager"); }
};

}  // namespace test
