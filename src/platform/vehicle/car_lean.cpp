// SPDX-License-Identifier: MIT
// The body's lean on its springs, for the eye: a damped spring per axis, stepped with the
// physics so a replay leans the same, drawn on the body's model only.
#include <algorithm>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace tr {

namespace {
constexpr float kRollPerAccel = 0.4f;    // degrees per m/s² across the car
constexpr float kPitchPerAccel = 0.25f;  // degrees per m/s² along it
constexpr float kMaxRoll = 4.f;
constexpr float kMaxPitch = 3.f;
constexpr float kStiffness = 150.f;  // 1/s²: about two swings a second
constexpr float kDamping = 15.f;     // 1/s: settles with one small overshoot
}  // namespace

void CarController::settleLean(const Rigidbody& rb, float dt) {
  Vec2 want{0.f};
  if (!frozen_ && !rb.isKinematic()) {
    // Across: the speed times the turn rate; the body leans out of the turn. Along: braking
    // dips the nose, pulling away lifts it.
    const float yawRate = glm::dot(rb.angularVelocity(), transform().rotation() * math::kUp);
    want.x = std::clamp(forwardVelocity_ * yawRate * kRollPerAccel, -kMaxRoll, kMaxRoll);
    want.y = std::clamp(-forwardAcceleration_ * kPitchPerAccel, -kMaxPitch, kMaxPitch);
  }
  leanRate_ += ((want - lean_) * kStiffness - leanRate_ * kDamping) * dt;
  lean_ += leanRate_ * dt;
}

void CarController::showLean() {
  GameObject* body = bodyVisual.get();
  if (!body) return;
  body->transform().setLocalRotation(math::angleAxis(lean_.y, math::kRight) *
                                     math::angleAxis(lean_.x, math::kForward));
}

}  // namespace tr
