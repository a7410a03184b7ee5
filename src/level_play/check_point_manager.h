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

class CheckPointManager : public tr::Component {
 public:
  static constexpr const char* kType = "CheckPointManager";
  std::string_view typeName() const override { return kType; }

  static bool levelcompleted;
  static int Moving_Car_Index;  // city checkpoints passed
  static bool isdelayy;         // the drop-off look-back is over: passengers may walk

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
  void describe(tr::Members& m) override;

  static void resetClassFlags();
  static void registerClassFields();

 private:
  void findManagers();
  bool timeLeft() const;
  void hideControls();
  void completeAtDestination();
  void award(bool bothPanels);
  void restartMenuMusic();
  void logSuccess();
  void cityCheckpoint(tr::GameObject& checkpoint);
  void stepToward(tr::GameObject& walker, tr::GameObject& target, const char* animator);
  tr::Routine braking();
  tr::Routine lookBack();
  tr::Routine secondPassengerStep();
  tr::CarController* car() const;
  tr::GameObject& carObject() const;
  int level() const;
};
