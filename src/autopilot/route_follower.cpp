// SPDX-License-Identifier: MIT
#include "autopilot/route_follower.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
constexpr float kMinLookAhead = 5.f;
constexpr float kMaxLookAhead = 28.f;
// At 10 m/s the aim lies 5 + 5.5 = 10.5 m ahead; the upper limit is reached near 42 m/s.
constexpr float kLookAheadPerSpeed = 0.55f;  // seconds of travel
}  // namespace

float RouteFollower::steer(const CarView& car) {
  if (path_.empty()) return 0.f;
  // The last progress is the search hint, so steer needs calling regularly as the car moves; the
  // offset and the aim below both build on this value.
  along_ = path_.project(car.position, along_);
  const tr::Vec3 here{car.position.x, 0.f, car.position.z};
  offset_ = glm::distance(here, path_.pointAt(along_));
  const float lookAhead = std::clamp(kMinLookAhead + kLookAheadPerSpeed * std::abs(car.speed),
                                     kMinLookAhead, kMaxLookAhead);
  const float aimAt = along_ + lookAhead;
  // Up crossed with the direction points right, so a positive lateral_ shifts the aim to the
  // right.
  const tr::Vec3 side = glm::cross(tr::math::kUp, path_.directionAt(aimAt));
  const tr::Vec3 aim = path_.pointAt(aimAt) + side * lateral_ - here;
  tr::Vec3 forward{car.forward.x, 0.f, car.forward.z};
  // Too short to give a direction; the wheel is centred and aimAngle_ keeps its previous value.
  if (glm::length(forward) < 1e-3f || glm::length(aim) < 1e-3f) return 0.f;
  forward = glm::normalize(forward);
  const tr::Vec3 right = glm::cross(tr::math::kUp, forward);
  const float alpha = std::atan2(glm::dot(aim, right), glm::dot(aim, forward));
  aimAngle_ = alpha;
  // The aim behind the car: full lock towards it, to turn round.
  if (std::abs(alpha) > 1.5707963f) return alpha >= 0.f ? 1.f : -1.f;
  const float distance = glm::length(aim);
  // The wheel angle whose arc passes through the aim point.
  const float wheelDeg = std::atan(2.f * car.wheelbase * std::sin(alpha) / distance) * 57.29578f;
  const float lock = std::max(1.f, car.steerLockDeg);
  // An aim 0.2 rad to the right at 10.5 m, with a 2.65 m wheelbase, needs about 5.7 degrees, or
  // 0.17 of a 34-degree lock.
  return std::clamp(wheelDeg / lock, -1.f, 1.f);
}

}  // namespace autopilot
