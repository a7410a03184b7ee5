// SPDX-License-Identifier: MIT
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle.h"

namespace tr {

void CarCamera::onEnable() {
  firstStep_ = true;
  drawnLength_ = -1.f;
  // Placed by the fixed steps, so drawn between them, and kept clear of the world when drawn.
  engine().drawnPoses().follow(gameObject(), this);
}

void CarCamera::onDisable() {
  engine().drawnPoses().unfollow(gameObject(), this);
}

void CarCamera::start() {
  startDistance = distance;
  startHeight = height;
  startHeightOffset = heightOffset;
  startForwardOffset = forwardOffset;
  startSmoothing = smoothing;
  startAngleFollowStrength = angleFollowStrength;
}

void CarCamera::fixedUpdate() {
  if (rules) rules->beforePlacement(*this);
  CarController* car = playerCar.get();
  if (!car) return;
  // The car's hardest knock since the last step shakes the drawn view.
  if (const float knock = car->takeImpact(); knock > 0.f) shake(knock);
  const Transform& ct = car->transform();
  const Vec3 carForward = ct.forward();
  const float dt = engine().time().fixedDeltaTime;
  if (firstStep_) {
    heading_ = carForward;
    headingVelocity_ = Vec3(0.f);
    firstStep_ = false;
  } else {
    heading_ = math::smoothDamp(heading_, carForward, headingVelocity_, smoothing,
                                std::numeric_limits<float>::infinity(), dt);
  }
  Vec3 wanted = ct.position() - heading_ * distance + math::kUp * height;
  RayQuery q;
  q.maxDistance = kGroundClearance;
  q.ignore = &car->gameObject();
  auto hit = engine().physics().raycast(wanted, -math::kUp, q);
  Vec3 placed = hit ? hit->point + math::kUp * kGroundClearance : wanted;
  transform().setPosition(placed);
  transform().lookAt(ct.position() + math::kUp * heightOffset + carForward * forwardOffset);
}

}  // namespace tr
