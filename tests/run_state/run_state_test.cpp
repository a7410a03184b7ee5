// SPDX-License-Identifier: MIT
#include "run_state/run_state.h"

#include <gtest/gtest.h>

#include "../support/game_scene.h"

using test::GameSceneFixture;

// A restart must not inherit the last run's state: a held car, a completed level or a fallen
// tree would carry into the new attempt.
TEST(RunState, ARestartedLevelStartsFromTheInitialValues) {
  GameSceneFixture g({.level = 5, .mode = 2});
  // The reference is taken before the reload and read after it, so the reset has to show in this
  // same object.
  RunState& run = runState();
  // Every value set here differs from what a new run starts with, so a field the reset forgets
  // keeps its old value and fails below.
  run.levelcompleted = true;
  run.brake = true;
  run.isTreeCompletelyfall = true;
  run.istrafficCarCollide = true;
  run.Moving_Car_Index = 3;
  run.swipeup = true;
  run.isdelayy = true;
  // Loads the same scene again and runs about two frames, giving the new scene time to start
  // before the values are read.
  g.engine.scenes().loadScene("GameScene");
  g.seconds(2.f / 60.f);
  EXPECT_FALSE(run.levelcompleted);
  EXPECT_FALSE(run.brake);
  EXPECT_FALSE(run.isTreeCompletelyfall);
  EXPECT_FALSE(run.istrafficCarCollide);
  EXPECT_EQ(run.Moving_Car_Index, 0);
  EXPECT_FALSE(run.swipeup);
  EXPECT_FALSE(run.isdelayy);
  // Unlike the fields above, this one must be set. Were the reset to come after the pick, it would
  // wipe the new passenger and leave this empty.
  EXPECT_TRUE(run.passengerObj) << "the new level's passenger is picked after the reset";
}

// The drive protocol's names for the run state are a contract with the scripts that use them.
TEST(RunState, EveryValueIsReachedByItsClassFieldName) {
  // The names have to be registered before they can be looked up.
  content::registerClassFields();
  // The part before the colons is the class a script knows the value by, although many of these
  // values live together in one run state. Renaming one here would mean its scripts no longer find
  // it.
  for (const char* name : {"GameSceneManager::progressbutton",
                           "GameSceneManager::game_is_paused",
                           "GameSceneManager::isWrongtittleShow",
                           "GameSceneManager::isgrounded",
                           "GameSceneManager::isHelppanalshown",
                           "GameSceneManager::ispauseReload",
                           "CheckPointManager::levelcompleted",
                           "CheckPointManager::Moving_Car_Index",
                           "CheckPointManager::isdelayy",
                           "parkingManager::passengerObj",
                           "parkingManager::passengerSecondObj",
                           "parkingManager::destinationObj",
                           "parkingManager::parkingObj",
                           "parkingManager::passengerReverseCamera",
                           "parkingManager::anim",
                           "parkingManager::anim1",
                           "BrakesApply::brake",
                           "BrakesApply::isStarted",
                           "BrakesApply::isCamStarted",
                           "TrafficCollision::istrafficCarCollide",
                           "RollStone::isTreeCompletelyfall",
                           "DragHandler::swipeup",
                           "DragHandler::swipedown",
                           "CarInput::handbrakevalue",
                           "SettingsSceneManager::music",
                           "SettingsSceneManager::sound",
                           "LevelSceneManager::No_of_Coins",
                           "FreeRideManager::No_of_Coins",
                           "FreeRideScenemanager::isfreeridescene",
                           "FreeRideScenemanager::btnid",
                           "DemoCounter::clicks"}) {
    // The name is printed on failure, and the loop goes on, so one run reports every missing name.
    EXPECT_TRUE(tr::ClassFields::find(name)) << name;
  }
  // A slot holds a typed pointer to the field itself, not a copy. Taking it out as int* also
  // checks the type, since std::get throws on another one.
  auto slot = tr::ClassFields::find("CheckPointManager::Moving_Car_Index");
  ASSERT_TRUE(slot);
  *std::get<int*>(*slot) = 4;
  EXPECT_EQ(runState().Moving_Car_Index, 4) << "the name reaches the run being played";
  // The run state outlives the test, so the 4 written above is cleared for whatever runs next in
  // this process.
  runState() = RunState{};
}
