#pragma once
#include "platform/animation.h"
#include "platform/engine.h"

// Passenger pickup and drop-off. What it picks for the level goes into the run state, shared with
// the camera and the checkpoint handler.
class parkingManager : public tr::WithSurface<parkingManager> {
 public:
  static constexpr const char* kType = "parkingManager";

  tr::ObjectRef gameSceneManagerObj;
  // Parents whose children are the per-level passengers, destinations and bays, by pickup index.
  tr::ObjectRef passengerList;
  tr::ObjectRef passengerSecondList;
  tr::ObjectRef destinationList;
  tr::ObjectRef parkingList;

  // A passenger level (its bay is "passenger") picks its passengers, destination and bay.
  void start() override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &parkingManager::gameSceneManagerObj);
    s.field("passengerList", &parkingManager::passengerList);
    s.field("passengerSecondList", &parkingManager::passengerSecondList);
    s.field("destinationList", &parkingManager::destinationList);
    s.field("parkingList", &parkingManager::parkingList);
  }
  int pickupLevelNo() const { return pickupLevelNo_; }

 private:
  int pickupLevelNo_ = 0;
};
