// SPDX-License-Identifier: MIT
#pragma once
// How keys and a gamepad move the driving axes. One mapping serves every session, windowed or
// headless, so a key fed by the window or by a script steers the car the same way.
#include "platform/engine/key_bindings.h"

namespace tr {

class Input;

// What a gamepad reports, fed by the window once a frame.
struct PadState {
  bool connected = false;
  float stickX = 0.f;       // −1 left … 1 right, as the stick reads
  float accelerator = 0.f;  // right trigger, 0 … 1
  float brake = 0.f;        // left trigger, 0 … 1
  bool handbrake = false;   // the A button
  bool recover = false;     // the Y button

  bool operator==(const PadState&) const = default;
};

// A key-driven axis eases towards where its keys push it: out at `rise` units a second, back
// towards the centre (let go, or the other key pressed) at `fall`, so a tap is a nudge and
// letting go straightens the wheel quickly.
struct AxisRates {
  float rise = 1.f;
  float fall = 1.f;
};

struct InputFeel {
  AxisRates steering{5.f, 8.f};
  AxisRates throttle{3.f, 6.f};
  float stickDeadZone = 0.08f;
  // Share of the cubic in the stick's response: small deflections steer finely, full
  // deflection is still full lock.
  float stickCurve = 0.5f;
  float triggerDeadZone = 0.05f;
};

// A key-driven axis `value` after `dt` seconds of its keys pushing towards `target` (−1, 0, 1).
float easeAxis(float value, float target, AxisRates rates, float dt);

// The stick's deflection as the steering axis: nothing inside the dead zone, then the curve.
float stickResponse(float raw, const InputFeel& feel);

// Writes "Horizontal" (the steering keys, the stick), "Vertical" (the throttle and brake keys,
// the triggers), "Handbrake" (its keys, the pad's A) and "Recover" (its keys, the pad's Y: put
// the car back on the road) from what is held this frame; the keys are the bindings' (by
// default Left/Right or A/D, Up/Down or W/S, Space and Backspace). An axis is written only while
// its keys or stick are in use and once more, with 0, when they are let go: on-screen controls
// and scripts that set the same axes keep them otherwise. The stick and triggers, while used,
// take over from the keys.
class AxisMapping {
 public:
  InputFeel feel;
  KeyBindings bindings = KeyBindings::defaults();

  void apply(Input& in, const PadState& pad, float dt);

 private:
  struct Eased {
    float value = 0.f;
    bool writing = false;
  };
  // Moves `e` towards `target` (−1, 0, 1) at the rates, writes it; true while it is in use.
  static void ease(Input& in, const char* axis, Eased& e, float target, AxisRates rates, float dt);
  static void direct(Input& in, const char* axis, Eased& e, bool used, float value);

  Eased steer_, throttle_, handbrake_, recover_;
  bool tiltWritten_ = false;
};

}  // namespace tr
