// SPDX-License-Identifier: MIT
#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tr::math {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

// fmod keeps the sign of its input, so -30 stays -30 and the first test lifts it to 330. A tiny
// negative such as -1e-9 rounds to exactly 360 in that addition, and the second test makes it 0.
float wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}
}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return identity();
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat fromEuler(Vec3 d) {
  // Applied Z first, then X, then Y (all about fixed axes).
  return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

// Reads the angles off the matrix of fromEuler's product, where row 1, column 2 is -sin x. asin
// limits x to 90 degrees either side of zero, so {100, 0, 0} comes back as the same rotation
// written {80, 180, 180}.
Vec3 toEuler(Quat q) {
  q = glm::normalize(q);
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // Rotation matrix entries needed for the Y*X*Z decomposition.
  float m12 = 2.f * (y * z - w * x);  // row 1, column 2
  float sinX = std::clamp(-m12, -1.f, 1.f);
  float ex = std::asin(sinX);
  float ey, ez;
  // Within about 0.26 degrees of straight up or down cos x is nearly zero, and it scales all four
  // entries read here, so atan2 would work on rounding noise.
  if (std::fabs(sinX) < 0.99999f) {
    float m02 = 2.f * (x * z + w * y);
    float m22 = 1.f - 2.f * (x * x + y * y);
    float m10 = 2.f * (x * y + w * z);
    float m11 = 1.f - 2.f * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold all yaw into Y.
    float m20 = 2.f * (x * z - w * y);
    float m00 = 1.f - 2.f * (y * y + z * z);
    // At x = 90 only y - z can be recovered: {90, 50, 20} comes back as {90, 30, 0}.
    ey = std::atan2(-m20, m00);
    ez = 0.f;
  }
  return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

// The matrix columns are right, up and forward, so +Z lands on forward while up only sets the roll
// and need not be perpendicular to it. A zero forward has no direction and gives identity.
Quat lookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return identity();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: pick any perpendicular right vector.
    r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// q and -q are the same rotation, so the dot product's sign is dropped and the result stays within
// 0 to 180. The dot is the cosine of half the angle: 0.7071 gives 90.
float angleBetween(Quat a, Quat b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.f);
  return 2.f * std::acos(d) * kRadToDeg;
}

float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * clamp01(t);
}
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  float dot = std::clamp(glm::dot(na, nb), -1.f, 1.f);
  float theta = std::acos(dot) * t;
  // The part of nb at right angles to na. It vanishes when the two are parallel or opposite,
  // leaving no plane to turn in, so a straight blend takes over.
  Vec3 rel = nb - na * dot;
  if (glm::length(rel) < 1e-6f) return lerp(a, b, t);
  rel = glm::normalize(rel);
  return (na * std::cos(theta) + rel * std::sin(theta)) * (la + (lb - la) * t);
}

Quat slerp(Quat a, Quat b, float t) {
  return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // Negating b keeps its rotation but takes the shorter way round.
  if (glm::dot(a, b) < 0.f) b = -b;
  return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                             a.z + (b.z - a.z) * t));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= maxDistance || dist < 1e-12f) return target;
  return current + d / dist * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle < 1e-6f) return to;
  return glm::normalize(glm::slerp(from, to, std::min(1.f, maxDegrees / angle)));
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt) {
  // Critically damped spring (Game Programming Gems 4, ch. 1.10).
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0.f) return current;
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x: for x = 1 it gives 1 / 2.715, about 0.368.
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  if ((original - current > 0.f) == (out > original)) {
    out = original;
    velocity = (out - original) / dt;
  }
  return out;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt) {
  // The speed cap holds for each axis on its own, so a diagonal move can exceed maxSpeed.
  return {smoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, dt),
          smoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, dt),
          smoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, dt)};
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace tr::math
