// SPDX-License-Identifier: MIT
// What a knock does to the car. A hard one counts as damage, plays the crash sound louder the
// harder it is and leaves a shake for the chase camera. A wall, a building or a rail's end met
// at an angle sends the car along it and costs speed in proportion to the angle: a glancing
// touch keeps nearly all of it, straight on stops the car. Grinding along a wall costs speed
// too, so a car that is not steered away is not carried round a bend by the rail.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle.h"

namespace tr {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kWallUpright = 0.5f;   // a surface whose normal rises less than this is a wall
constexpr float kGlanceSpeed = 1.5f;   // m/s into a wall below which the car only slides
constexpr float kFaceProbe = 12.f;     // m along the car's path its wall's face is looked for
constexpr float kClearance = 0.05f;    // m left between the car and a face it is moved off
constexpr float kFullKnock = 20.f;     // m/s into what it hits: the crash at full strength
constexpr float kSoftestKnock = 0.1f;  // a scrape is still heard
constexpr float kTouchSpeed = 0.6f;    // m/s into what it meets: lighter than this is silent

Vec3 flat(Vec3 v) {
  return {v.x, 0.f, v.z};
}

// How far the car's solid boxes reach past the plane through `point` facing `normal`.
float depthBehind(const GameObject& car, Vec3 point, Vec3 normal) {
  float deepest = 0.f;
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    const Collider* c = o.getComponent<Collider>();
    if (c && !c->isTrigger()) {
      if (const auto* box = std::get_if<BoxShape>(&c->shape())) {
        const Vec3 half = box->size * 0.5f;
        for (int i = 0; i < 8; ++i) {
          const Vec3 corner = c->center() + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                 i & 4 ? half.z : -half.z);
          const float d = -glm::dot(o.transform().transformPoint(corner) - point, normal);
          deepest = std::max(deepest, d);
        }
      }
    }
    for (const GameObject* child : o.children()) walk(*child);
  };
  walk(car);
  return deepest;
}
}  // namespace

void CarController::knock(const Collision& c, bool entering) {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic() || knockedThisStep_) return;
  const Vec3 other = c.rigidbody ? c.rigidbody->velocity() : Vec3(0.f);
  // The normal points at the car; how fast the car was going into it before the step.
  const float closing = -glm::dot(beforeStep_.velocity - other, c.normal);
  const bool wall = !c.rigidbody && std::abs(c.normal.y) < kWallUpright;
  if (wall) scrapePoint_ = c.point;
  const bool glancing = wall && closing >= kGlanceSpeed;
  const bool hard = closing >= hardHitSpeed || (entering && c.impulse >= crashImpulse);
  if (wall || !entering) scrapeSound(c);
  if (!glancing && !hard) {
    if (wall) scrape(*rb);
    // A touch: a knock as light as it was.
    if (entering && closing >= kTouchSpeed)
      impactSound(c, std::min(0.5f, 2.f * closing / kFullKnock), false);
    return;
  }
  knockedThisStep_ = scrapedThisStep_ = true;
  // A glance is as hard as the car went into the face it met.
  const float into = glancing ? glance(*rb, c) : closing;
  damage += c.impulse;
  const float strength = std::clamp(into / kFullKnock, kSoftestKnock, 1.f);
  impact_ = std::max(impact_, strength);
  impactSound(c, strength, true);
}

void CarController::scrape(Rigidbody& rb) {
  if (std::exchange(scrapedThisStep_, true)) return;
  const float keep = std::exp(-scrapeDrag * engine().time().fixedDeltaTime);
  const Vec3 v = rb.velocity();
  rb.setVelocity({v.x * keep, v.y, v.z * keep});
}

float CarController::glance(Rigidbody& rb, const Collision& c) {
  const Vec3 v = beforeStep_.velocity;
  const float speed = glm::length(flat(v));
  Vec3 face = flat(c.normal);
  if (speed < kGlanceSpeed || glm::length(face) < 1e-3f) return 0.f;
  const Vec3 path = flat(v) / speed;
  face = glm::normalize(face);
  Vec3 onFace = c.point;
  // The end of a rail or the corner of a wall faces the car head-on whichever way the car comes
  // at it: the face the car was running along, found ahead on its path, says how it met it.
  RayQuery q;
  q.maxDistance = kFaceProbe;
  q.ignore = &gameObject();
  Vec3 from = transform().position();
  from.y = c.point.y;
  if (auto hit = engine().physics().raycast(from, path, q);
      hit && hit->collider == c.collider && std::abs(hit->normal.y) < kWallUpright) {
    const Vec3 seen = glm::normalize(flat(hit->normal));
    if (glm::dot(seen, path) < 0.f && -glm::dot(seen, path) < -glm::dot(face, path)) {
      face = seen;
      onFace = hit->point;
    }
  }
  const float into = std::clamp(-glm::dot(face, path), 0.f, 1.f);  // the sine of the angle met
  const float angle = std::asin(into) * kRadToDeg;
  const float kept = speed * (1.f - angle / 90.f);
  Vec3 along = path + face * into;
  along = glm::length(along) > 1e-3f ? glm::normalize(along) : Vec3(0.f);

  // Moved clear of the face on the side it came from, sent along it, with the spin it had rather
  // than the one the corner gave it: no bounce, no launch. Its heading stays: a driver who does
  // not steer away goes on grinding along the face (a rail is no guide round a bend).
  const float depth = depthBehind(gameObject(), onFace, face);
  if (depth > 0.f) {
    rb.teleport(transform().position() + face * (depth + kClearance), transform().rotation());
  }
  rb.setVelocity(along * kept + math::kUp * v.y);
  rb.setAngularVelocity(beforeStep_.spin);
  return speed * into;
}

}  // namespace tr
