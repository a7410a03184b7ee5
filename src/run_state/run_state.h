// SPDX-License-Identifier: MIT
#pragma once
// The class-wide state of the level being played, shared by the game scene's components. The
// game scene's start resets it by one assignment, so every value here starts each level at its
// initialiser. The drive protocol reaches each value as "Class::field", by the class that owns it.
#include "platform/animation.h"
#include "platform/engine.h"
#include "run_state/level_rules.h"

struct RunState {
  // The level being played, as the game scene's start read it.
  int levelNo = 0;   // "LevelNo"
  int mode = 0;      // "Mode": 1 free ride, 2 timed level
  LevelRules level;  // its row of the level table (the free ride's in mode 1)

  // GameSceneManager
  bool progressbutton = false;  // the run is over
  bool game_is_paused = false;
  bool isWrongtittleShow = false;  // the countdown-start control was pressed
  bool isgrounded = false;         // a wheel of the car has touched the ground
  bool isHelppanalshown = false;   // the help panel was acknowledged

  // CheckPointManager
  bool levelcompleted = false;
  int Moving_Car_Index = 0;  // city checkpoints passed
  bool isdelayy = false;     // the drop-off look-back is over: passengers may walk

  // parkingManager: the passengers, destination and bay picked for this level.
  tr::ObjectRef passengerObj;
  tr::ObjectRef passengerSecondObj;
  tr::ObjectRef destinationObj;
  tr::ObjectRef parkingObj;
  bool passengerReverseCamera = false;  // the camera shows the boarding view
  tr::Ref<tr::Animator> anim;           // the first passenger's animation controller
  tr::Ref<tr::Animator> anim1;          // the second passenger's

  // BrakesApply
  bool brake = false;  // the car is held (set by a revive, released by "Top")
  bool isStarted = false;
  bool isCamStarted = false;

  // TrafficCollision, RollStone, DragHandler
  bool istrafficCarCollide = false;
  bool isTreeCompletelyfall = false;
  bool swipeup = false;
  bool swipedown = false;

  static void describe(auto& v) {
    v.field("GameSceneManager::progressbutton", &RunState::progressbutton);
    v.field("GameSceneManager::game_is_paused", &RunState::game_is_paused);
    v.field("GameSceneManager::isWrongtittleShow", &RunState::isWrongtittleShow);
    v.field("GameSceneManager::isgrounded", &RunState::isgrounded);
    v.field("GameSceneManager::isHelppanalshown", &RunState::isHelppanalshown);
    v.field("CheckPointManager::levelcompleted", &RunState::levelcompleted);
    v.field("CheckPointManager::Moving_Car_Index", &RunState::Moving_Car_Index);
    v.field("CheckPointManager::isdelayy", &RunState::isdelayy);
    v.field("parkingManager::passengerObj", &RunState::passengerObj);
    v.field("parkingManager::passengerSecondObj", &RunState::passengerSecondObj);
    v.field("parkingManager::destinationObj", &RunState::destinationObj);
    v.field("parkingManager::parkingObj", &RunState::parkingObj);
    v.field("parkingManager::passengerReverseCamera", &RunState::passengerReverseCamera);
    v.field("parkingManager::anim", &RunState::anim);
    v.field("parkingManager::anim1", &RunState::anim1);
    v.field("BrakesApply::brake", &RunState::brake);
    v.field("BrakesApply::isStarted", &RunState::isStarted);
    v.field("BrakesApply::isCamStarted", &RunState::isCamStarted);
    v.field("TrafficCollision::istrafficCarCollide", &RunState::istrafficCarCollide);
    v.field("RollStone::isTreeCompletelyfall", &RunState::isTreeCompletelyfall);
    v.field("DragHandler::swipeup", &RunState::swipeup);
    v.field("DragHandler::swipedown", &RunState::swipedown);
  }
};

// The level being played.
RunState& runState();

// Names every value of the run state and the audio switches to the drive protocol's class-wide
// fields.
void registerRunStateFields();
