// SPDX-License-Identifier: MIT
// The car's lean about its own length, held within the tuning's limit: a car that a bank, a kerb
// or a knock tips far over is pushed back towards its wheels instead of rolling onto its roof.
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/vehicle.h"

namespace tr {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kOverAt = 100.f;  // degrees: past this the car is over, and left to lie
}  // namespace

void CarController::holdRoll(Rigidbody& rb) {
  if (tuning.rollLimit <= 0.f) return;
  const Vec3 along = transform().forward();
  const Vec3 up = transform().up();
  // Upright for this heading: the world's up with the pitch taken out.
  Vec3 level = math::kUp - along * glm::dot(along, math::kUp);
  if (glm::length(level) < 0.2f) return;  // nose straight up or down: no roll to speak of
  level = glm::normalize(level);
  const float roll =
      std::atan2(glm::dot(along, glm::cross(level, up)), glm::dot(level, up)) * kRadToDeg;
  const float lean = std::abs(roll);
  if (lean <= tuning.rollLimit || lean > kOverAt) return;
  const float side = roll > 0.f ? 1.f : -1.f;
  float torque = -side * tuning.rollStiffness * (lean - tuning.rollLimit);
  const float rate = glm::dot(rb.angularVelocity(), along);
  if (rate * side > 0.f) torque -= tuning.rollDamping * rate;
  rb.addTorque(along * torque);
}

}  // namespace tr
