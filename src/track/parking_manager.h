// SPDX-License-Identifier: MIT
#pragma once
// Passenger pickup: on the passenger levels the car stops in a marked bay, the camera turns to
// watch the passenger walk to the car, the passenger boards and the car drives on. What it picks
// for the level (passengers, destination, bay, their animation controllers, the boarding view)
// goes into the run state, shared with the drop-off, the camera and the game scene controller.
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run_state/game_scene_port.h"

class parkingManager : public tr::WithSurface<parkingManager> {
 public:
  static constexpr const char* kType = "parkingManager";

  static constexpr float kWalkSpeed = 0.2f;  // world units a second
  static constexpr double kLookBackDelay = 1.0;
  static constexpr double kSitDelay = 1.0;

  tr::ObjectRef gameSceneManagerObj;
  // Parents whose children are the per-level passengers, destinations and bays, by pickup index.
  tr::ObjectRef passengerList;
  tr::ObjectRef passengerSecondList;
  tr::ObjectRef destinationList;
  tr::ObjectRef parkingList;

  // A passenger level (its bay is "passenger") picks its passengers, destination and bay.
  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(tr::Collider& other) override;
  void onTriggerStay(tr::Collider& other) override;
  void onTriggerExit(tr::Collider& other) override;
  int pickupLevelNo() const { return pickupLevelNo_; }
  bool positionMatched() const { return isPositionMatched_; }
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &parkingManager::gameSceneManagerObj);
    s.field("passengerList", &parkingManager::passengerList);
    s.field("passengerSecondList", &parkingManager::passengerSecondList);
    s.field("destinationList", &parkingManager::destinationList);
    s.field("parkingList", &parkingManager::parkingList);
    s.property("isPositionMatched", &parkingManager::isPositionMatched_);
    s.property("isDelay", &parkingManager::isDelay_);
    s.property("pickupLevelNo", &parkingManager::pickupLevelNo_);
  }

 private:
  // Which of the four corner volumes of the bay the car is in, by the tag's last digit.
  static int pickupCorner(const tr::GameObject& volume);
  void boardingStep();
  tr::Routine PassengerPositionMatched();
  tr::Routine P2Move();
  tr::Routine PassengerSit();
  void setCarKinematic(bool kinematic);
  GameScenePort* game() const { return gameScenePort(gameSceneManagerObj); }

  int pickupLevelNo_ = 0;
  bool firstWalks_ = false;   // the first passenger walks to the car
  bool secondWalks_ = false;  // the second one does (after the first, when both do)
  bool carTrigger_[4] = {false, false, false, false};
  bool isPositionMatched_ = false;
  bool isDelay_ = false;
};

// A self-contained walker a scene can carry instead of the bay: 2 s after the start it walks its
// passenger to the car at 1 unit a second, keeps it with the car, and walks it to its own
// destination once the run says it was delivered.
class passengerManager : public tr::WithSurface<passengerManager> {
 public:
  static constexpr const char* kType = "passengerManager";

  static constexpr double kStartDelay = 2.0;

  tr::ObjectRef passengerObj;
  tr::ObjectRef gameManagerObj;
  tr::ObjectRef destinationObj;

  void start() override;
  void startPassenger();
  static void describe(auto& s) {
    s.field("passengerObj", &passengerManager::passengerObj);
    s.field("gameManagerObj", &passengerManager::gameManagerObj);
    s.field("destinationObj", &passengerManager::destinationObj);
    s.op("startPassenger", &passengerManager::startPassenger);
  }

 private:
  tr::Routine DoCheck();
  void walkToward(tr::GameObject& passenger, tr::Vec3 target);

  GameScenePort* game() const { return gameScenePort(gameManagerObj); }
};
