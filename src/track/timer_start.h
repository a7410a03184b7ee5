// SPDX-License-Identifier: MIT
#pragma once
// The countdown-start control is the accelerator: the player's first press of it, from whatever
// feeds the throttle (the on-screen pedal, a key, a gamepad trigger, a script), starts the
// countdown in level mode and lets the road check show its warning.
#include "platform/engine.h"
#include "platform/vehicle.h"

class TimerStart : public tr::WithSurface<TimerStart> {
 public:
  static constexpr const char* kType = "TimerStart";

  // A throttle above this counts as the accelerator pressed.
  static constexpr float kPressed = 0.05f;

  tr::ObjectRef timermanager;   // "TimeManager"
  tr::Ref<tr::CarInput> pedal;  // the input component whose car's throttle is the pedal

  void update() override;
  // What the first press does; later calls do nothing.
  void startCountdown();
  static void describe(auto& s) {
    s.field("timermanager", &TimerStart::timermanager);
    s.field("pedal", &TimerStart::pedal);
    s.op("startCountdown", &TimerStart::startCountdown);
  }

 private:
  bool started_ = false;
};
