// SPDX-License-Identifier: MIT
#include "platform/engine/axis_mapping.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"
#include "platform/math.h"

namespace tr {

namespace {
// On the tilt input type the car steers by the device's sideways acceleration times 1.5; the
// keys stand in for the tilt with their steering value over that factor.
constexpr float kTiltFactor = 1.5f;

// Gives 1, -1 or 0; both keys held cancel out.
float keyPair(const Input& in, Action plus, Action minus) {
  return static_cast<float>(in.actionHeld(plus)) - static_cast<float>(in.actionHeld(minus));
}
}  // namespace

float stickResponse(float raw, const InputFeel& feel) {
  if (!std::isfinite(raw)) return 0.f;
  const float size = std::abs(raw);
  const float dead = std::clamp(feel.stickDeadZone, 0.f, 0.9f);
  if (size <= dead) return 0.f;
  // Rescales what lies beyond the dead zone so the response starts from 0 at its edge: with a dead
  // zone of 0.2, a raw 0.6 gives 0.4 / 0.8 = 0.5. Capping the zone at 0.9 keeps the divisor above
  // zero.
  const float x = std::min(1.f, (size - dead) / (1.f - dead));
  const float c = math::clamp01(feel.stickCurve);
  // Blends a line with a cube: x = 0.5 and c = 0.5 give 0.25 + 0.0625 = 0.3125, while full
  // deflection stays 1 whatever the curve.
  return std::copysign((1.f - c) * x + c * x * x * x, raw);
}

float easeAxis(float value, float target, AxisRates rates, float dt) {
  // A reversed target first brings the value to 0 at the fall rate, and only then does it rise on
  // the other side.
  if (target == 0.f || value * target < 0.f) return math::moveTowards(value, 0.f, rates.fall * dt);
  return math::moveTowards(value, target, rates.rise * dt);
}

void AxisMapping::ease(Input& in, const char* axis, Eased& e, float target, AxisRates rates,
                       float dt) {
  e.value = easeAxis(e.value, target, rates, dt);
  const bool used = target != 0.f || e.value != 0.f;
  // writing remembers the last call, so one final 0 goes out after release and the axis is then
  // left alone.
  if (used || e.writing) in.setAxis(axis, e.value);
  e.writing = used;
}

void AxisMapping::direct(Input& in, const char* axis, Eased& e, bool used, float value) {
  e.value = 0.f;  // the keys start again from the centre once the pad lets go
  if (used || e.writing) in.setAxis(axis, used ? value : 0.f);
  e.writing = used;
}

void AxisMapping::apply(Input& in, const PadState& pad, float dt) {
  dt = std::isfinite(dt) ? std::max(dt, 0.f) : 0.f;
  const float stick = pad.connected ? stickResponse(pad.stickX, feel) : 0.f;
  if (stick != 0.f) {
    direct(in, "Horizontal", steer_, true, stick);
  } else {
    const float keys = keyPair(in, Action::SteerRight, Action::SteerLeft);
    ease(in, "Horizontal", steer_, keys, feel.steering, dt);
  }
  const bool keysSteer = stick == 0.f && steer_.writing;
  // Full key steering writes 1 / 1.5 = 0.667 as tilt. tiltWritten_ grants one more pass after the
  // keys let go, which sets the sideways part back to 0.
  if (keysSteer || tiltWritten_) {
    Vec3 a = in.acceleration();
    a.x = keysSteer ? steer_.value / kTiltFactor : 0.f;
    in.feedAcceleration(a);
  }
  tiltWritten_ = keysSteer;

  const float dead = feel.triggerDeadZone;
  const float gas = pad.connected && pad.accelerator > dead ? math::clamp01(pad.accelerator) : 0.f;
  const float brake = pad.connected && pad.brake > dead ? math::clamp01(pad.brake) : 0.f;
  if (gas > 0.f || brake > 0.f) {
    // Pulled together they offset each other: gas 0.75 and brake 0.25 write 0.5.
    direct(in, "Vertical", throttle_, true, gas - brake);
  } else {
    const float keys = keyPair(in, Action::Throttle, Action::Brake);
    ease(in, "Vertical", throttle_, keys, feel.throttle, dt);
  }

  const bool pulled = in.actionHeld(Action::Handbrake) || (pad.connected && pad.handbrake);
  direct(in, "Handbrake", handbrake_, pulled, 1.f);
  const bool recover = in.actionHeld(Action::Recover) || (pad.connected && pad.recover);
  direct(in, "Recover", recover_, recover, 1.f);
}

}  // namespace tr
