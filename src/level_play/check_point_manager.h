#pragma once
#include "platform/engine.h"

// The car's checkpoint handler. Its class-wide flags are read by the car, the countdown and the
// failure rules.
class CheckPointManager : public tr::Component {
 public:
  static constexpr const char* kType = "CheckPointManager";
  std::string_view typeName() const override { return kType; }

  static bool levelcompleted;
  static int Moving_Car_Index;  // city checkpoints passed
  static bool isdelayy;

  static void resetClassFlags();
  static void registerClassFields();
};
