#pragma once
#include "platform/animation.h"
#include "platform/engine.h"

// Passenger pickup and drop-off. Its class-wide fields are shared with the camera and the game
// scene controller.
class parkingManager : public tr::Component {
 public:
  static constexpr const char* kType = "parkingManager";
  std::string_view typeName() const override { return kType; }

  static tr::ObjectRef passengerObj;
  static tr::ObjectRef passengerSecondObj;
  static tr::ObjectRef destinationObj;
  static tr::ObjectRef parkingObj;
  static bool passengerReverseCamera;  // the camera shows the boarding view
  static tr::Ref<tr::Animator> anim;   // the first passenger's animation controller
  static tr::Ref<tr::Animator> anim1;  // the second passenger's

  tr::ObjectRef gameSceneManagerObj;
  // Parents whose children are the per-level passengers, destinations and bays, by pickup index.
  tr::ObjectRef passengerList;
  tr::ObjectRef passengerSecondList;
  tr::ObjectRef destinationList;
  tr::ObjectRef parkingList;

  // Levels 5, 6 and 24 choose their passengers, destination and bay.
  void start() override;
  void describe(tr::Members& m) override;
  int pickupLevelNo() const { return pickupLevelNo_; }

  static void registerClassFields();

 private:
  int pickupLevelNo_ = 0;
};
