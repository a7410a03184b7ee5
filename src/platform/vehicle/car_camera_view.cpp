// SPDX-License-Identifier: MIT
// The chase camera's drawn view: from where the fixed steps put the camera (blended between two
// steps) to where the picture is drawn from. It stays over the car, in front of whatever lies
// between the car and the camera, clear of the car's own body, and shakes when asked. Only the
// picture reads this: the camera's transform, and so the world's hash, stay as the steps left
// them.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render.h"
#include "platform/vehicle.h"

namespace tr {

namespace {

constexpr float kMaxElevationDeg = 85.f;
// Rising over the car in a tight spot, tried in turn.
constexpr std::array<float, 3> kLiftsDeg{30.f, 55.f, 80.f};
constexpr float kLiftFallSeconds = 0.4f;
constexpr float kLiftSettledDeg = 0.5f;  // back down this far, the view is level again
// Pulled in at once when something comes between; back out over about this long.
constexpr float kReturnSeconds = 0.25f;
constexpr float kReturnFloor = 1.f;   // metres a second at least, so the return ends
constexpr float kSurfaceGap = 0.05f;  // metres kept between the view's sphere and a surface
constexpr float kPropNearEye = 1.f;   // metres: a prop this close to the eye moves the view

// Share of the way to a target covered in `dt` by an ease with time constant `seconds`.
float easeShare(float dt, float seconds) {
  return 1.f - std::exp(-std::max(dt, 0.f) / seconds);
}

Vec3 direction(Vec3 bearing, float elevationDeg) {
  const float e = glm::radians(std::min(elevationDeg, kMaxElevationDeg));
  return bearing * std::cos(e) + math::kUp * std::sin(e);
}

}  // namespace

void CarCamera::shake(float strength) {
  if (!std::isfinite(strength) || strength <= 0.f) return;
  const float left = shakeLeft();
  const float wanted = std::min(strength, 1.f);
  if (wanted < left) return;  // a stronger one is under way
  shakeStrength_ = wanted;
  shakeStart_ = engine().time().time;
}

float CarCamera::shakeLeft() const {
  if (shakeStart_ < 0.0) return 0.f;
  const float t = static_cast<float>(engine().time().time - shakeStart_) / kShakeSeconds;
  if (t >= 1.f || t < 0.f) return 0.f;
  return shakeStrength_ * (1.f - t) * (1.f - t);
}

Vec3 CarCamera::shakeOffset(const Pose& pose, float left) const {
  // Three unrelated frequencies, so the shake does not read as a wobble.
  const float t = static_cast<float>(engine().time().time - shakeStart_);
  constexpr float kTwoPi = 6.2831853f;
  const Vec3 right = pose.rotation * math::kRight;
  const Vec3 up = pose.rotation * math::kUp;
  const Vec3 ahead = pose.rotation * math::kForward;
  return kShakeMetres * left *
         (right * std::sin(kTwoPi * 17.f * t) + up * std::sin(kTwoPi * 23.f * t + 1.3f) +
          ahead * 0.4f * std::sin(kTwoPi * 11.f * t + 2.1f));
}

void CarCamera::measureCar(const CarController& car) {
  shape_ = {.car = &car};
  const GameObject& body = car.gameObject();
  const glm::mat4 toCar = glm::inverse(body.transform().localToWorld());
  // What is drawn of the car is what the view must not enter (this camera is no part of it),
  // corner by corner in the car's own frame.
  std::vector<Vec3> points;
  std::vector<const GameObject*> open{&body};
  while (!open.empty()) {
    const GameObject* o = open.back();
    open.pop_back();
    if (o == &gameObject()) continue;
    for (const GameObject* c : o->children()) open.push_back(c);
    for (const MeshRenderer* r : o->getComponents<MeshRenderer>()) {
      if (!r->mesh || r->worldSpace) continue;  // effects it leaves behind are no part of it
      const glm::mat4 m = toCar * o->transform().localToWorld();
      for (Vec3 p : r->mesh->positions) points.push_back(Vec3(m * glm::vec4(p, 1.f)));
    }
  }
  if (points.empty()) return;
  Vec3 lo = points.front(), hi = points.front();
  for (Vec3 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  shape_.centre = (lo + hi) * 0.5f;
  for (Vec3 p : points) shape_.reach = std::max(shape_.reach, glm::distance(p, shape_.centre));
}

float CarCamera::clearLength(Vec3 from, Vec3 dir, float length, std::uint32_t layers) const {
  RayQuery q;
  q.maxDistance = length;
  q.layerMask = layers;
  q.ignore = shape_.car ? &shape_.car->gameObject() : nullptr;
  const auto hit = engine().physics().sphereCast(from, kViewRadius, dir, q);
  return hit ? std::max(hit->distance - kSurfaceGap, 0.f) : length;
}

float CarCamera::clearOfWorld(Vec3 from, Vec3 dir, float length) const {
  return clearLength(from, dir, length,
                     PhysicsLayers::kQueryDefault & ~PhysicsLayers::mask({"Ignore Raycast"}));
}

float CarCamera::clearOfProps(Vec3 from, Vec3 dir, float length) const {
  // A trunk or a rock between the car and the camera hides a sliver of the car; only one at the
  // eye itself moves the view, just in front of it. So only the last stretch is swept.
  const float stretch = std::min(length, kPropNearEye);
  const float before = length - stretch;
  return before + clearLength(from + dir * before, dir, stretch, 1u << PhysicsLayers::kCameraBlock);
}

float CarCamera::liftNeeded(Vec3 middle, float elevation, float length, float straight,
                            bool* buried) const {
  *buried = false;
  const float needed = std::min(shape_.reach + kViewRadius, length);
  if (straight >= needed) return 0.f;
  float best = 0.f, bestClear = straight;
  for (float lift : kLiftsDeg) {
    const float clear = clearOfWorld(middle, direction(bearing_, elevation + lift), length);
    if (clear >= needed) return lift;
    if (clear > bestClear) {
      best = lift;
      bestClear = clear;
    }
  }
  // No room a sphere's width from the car's middle whichever way: the car is in the ground or
  // in a wall (placed there), and the casts cannot tell where the view would be clear.
  *buried = bestClear < kViewRadius;
  return best;  // shut in all round: the most room there is
}

void CarCamera::easeLift(float lift, float dt, bool first) {
  // Up at once (a view still rising would pass through the car), down smoothly.
  if (first || lift > lift_) {
    lift_ = lift;
    return;
  }
  lift_ += (lift - lift_) * easeShare(dt, kLiftFallSeconds);
  if (lift == 0.f && lift_ < kLiftSettledDeg) lift_ = 0.f;
}

void CarCamera::easePull(float pull, float dt, bool first) {
  // In at once when something comes between, back out smoothly once it has gone.
  if (first || pull > pull_) {
    pull_ = pull;
    return;
  }
  const float ease = (pull_ - pull) * easeShare(dt, kReturnSeconds);
  pull_ = std::max(pull, pull_ - std::max(ease, kReturnFloor * dt));
}

void CarCamera::adjustDrawnPose(const DrawnPoses& poses, Pose& pose) {
  const double now = engine().time().time;
  const float dt = static_cast<float>(now - drawnAt_);
  drawnAt_ = now;
  if (const CarController* car = playerCar.get()) {
    if (shape_.car != car) measureCar(*car);
    const Pose carPose = poses.pose(car->gameObject());
    const Vec3 middle = carPose.position + carPose.rotation * shape_.centre;
    const Vec3 wanted = pose.position - middle;
    const float length = glm::length(wanted);
    // Seen from the car's middle: the bearing across the ground (the last one while the camera
    // stands right over or under the car) and the height above it, never below the car.
    const Vec3 across(wanted.x, 0.f, wanted.z);
    if (glm::length(across) > 0.2f * length) bearing_ = glm::normalize(across);
    const float elevation =
        std::max(glm::degrees(std::atan2(wanted.y, glm::length(across))), kMinElevationDeg);
    // Something close behind the car: rise over it rather than into the car's body. How far
    // things between pull the view in is eased; the camera's own moves (the steps, a placement)
    // are not.
    const bool first = drawnLength_ < 0.f;
    const float straight = clearOfWorld(middle, direction(bearing_, elevation), length);
    bool buried = false;
    easeLift(liftNeeded(middle, elevation, length, straight, &buried), dt, first);
    const Vec3 dir = direction(bearing_, elevation + lift_);
    const float world = buried         ? length
                        : lift_ == 0.f ? straight
                                       : clearOfWorld(middle, dir, length);
    const float clear = clearOfProps(middle, dir, world);
    easePull(length - clear, dt, first);
    drawnLength_ = std::clamp(length - pull_, 0.f, clear);
    pose.position = middle + dir * drawnLength_;
    // Looked at over the car and ahead of it across the ground, so a car nosing up a bank or
    // tipping stays in the middle of the picture.
    Vec3 ahead = carPose.rotation * math::kForward;
    ahead.y = 0.f;
    ahead = glm::length(ahead) > 0.1f ? glm::normalize(ahead) : Vec3(0.f);
    const Vec3 target = carPose.position + math::kUp * heightOffset + ahead * forwardOffset;
    const Vec3 look = target - pose.position;
    if (glm::length(look) > 1e-4f) pose.rotation = math::lookRotation(look);
  }
  if (const float left = shakeLeft(); left > 0.f) pose.position += shakeOffset(pose, left);
}

}  // namespace tr
