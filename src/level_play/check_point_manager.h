// SPDX-License-Identifier: MIT
#pragma once
// The car's checkpoint handler: the destination, restart points, one-shot markers and city
// guidance checkpoints it drives through, the parking and drop-off bays it stops in, and the
// level completion with its award.
#include <string>

#include "platform/engine.h"
#include "platform/physics.h"

class GameSceneManager;
class timeManager;
namespace tr {
class CarController;
}

class CheckPointManager : public tr::WithSurface<CheckPointManager> {
 public:
  static constexpr const char* kType = "CheckPointManager";

  tr::ObjectRef timerManagerObj;
  tr::Ref<timeManager> timerManagerClass;
  tr::ObjectRef gameSceneManagerObj;
  tr::Ref<GameSceneManager> gameSceneManager;
  std::string noCoins;
  int arrowIndex = 0;
  int noOfArrowPoints = 0;
  bool isArrowNo_Incresed = false;
  // Braking curve: start speed, stopping distance, remaining distance, current speed.
  float u = 0.f, s = 10.f, x = 10.f, y = 0.f;
  bool coll1 = false, coll2 = false, coll3 = false, coll4 = false;
  bool isparkingTrue = false;
  bool isParked = false;

  void start() override;
  void onTriggerEnter(tr::Collider& other) override;
  void onTriggerStay(tr::Collider& other) override;
  void onTriggerExit(tr::Collider& other) override;

  // The coins of level `level` (0-based) in the stored score table.
  int getCoinValue(int level);
  void ParkingLevelCompletion();
  void CameraView();
  static void describe(auto& s) {
    s.field("timerManagerObj", &CheckPointManager::timerManagerObj);
    s.field("gameSceneManagerObj", &CheckPointManager::gameSceneManagerObj);
    s.field("noCoins", &CheckPointManager::noCoins);
    s.field("arrowIndex", &CheckPointManager::arrowIndex);
    s.field("noOfArrowPoints", &CheckPointManager::noOfArrowPoints);
    s.field("isArrowNo_Incresed", &CheckPointManager::isArrowNo_Incresed);
    s.field("u", &CheckPointManager::u);
    s.field("s", &CheckPointManager::s);
    s.field("x", &CheckPointManager::x);
    s.field("y", &CheckPointManager::y);
    s.field("coll1", &CheckPointManager::coll1);
    s.field("coll2", &CheckPointManager::coll2);
    s.field("coll3", &CheckPointManager::coll3);
    s.field("coll4", &CheckPointManager::coll4);
    s.field("isparkingTrue", &CheckPointManager::isparkingTrue);
    s.field("isParked", &CheckPointManager::isParked);
    s.op("ParkingLevelCompletion", &CheckPointManager::ParkingLevelCompletion);
    s.op("CameraView", &CheckPointManager::CameraView);
  }

 private:
  void findManagers();
  bool timeLeft() const;
  void hideControls();
  void completeAtDestination();
  void award(bool bothPanels);
  void restartMenuMusic();
  void logSuccess();
  void cityCheckpoint(tr::GameObject& checkpoint);
  // The parking bay: its four corner volumes, and the car stopped inside them.
  bool* bayCorner(const std::string& tag);
  bool stoppedInBay() const;
  // A passenger level's drop-off, once the car stands in the bay.
  struct Riders {
    tr::GameObject* first;
    tr::GameObject* second;
    tr::GameObject* destination;
  };
  void dropOff(GameSceneManager& g);
  void walkOut(const Riders& riders);
  void firstArrived(GameSceneManager& g);
  void secondArrived(GameSceneManager& g);
  void completeDropOff(GameSceneManager& g);
  void stepToward(tr::GameObject& walker, tr::GameObject& target, const char* animator);
  tr::Routine braking();
  tr::Routine lookBack();
  tr::Routine secondPassengerStep();
  tr::CarController* car() const;
  tr::GameObject& carObject() const;
  int level() const;
};
