#pragma once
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

  static void registerClassFields();
};
