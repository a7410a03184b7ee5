// SPDX-License-Identifier: MIT
#pragma once
// Vector and rotation helpers in the game's convention: +Y up, +Z forward, +X right,
// angles in degrees, Euler angles applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

namespace math {

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

// Quaternion from x, y, z, w components (glm's constructor takes w first).
inline Quat quat(float x, float y, float z, float w) {
  return Quat(w, x, y, z);
}
inline Quat identity() {
  return Quat(1.f, 0.f, 0.f, 0.f);
}

Quat fromEuler(Vec3 degrees);
Vec3 toEuler(Quat q);  // each component in [0, 360)
Quat angleAxis(float degrees, Vec3 axis);
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
float angleBetween(Quat a, Quat b);  // degrees

Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 slerp(Vec3 a, Vec3 b, float t);
Quat slerp(Quat a, Quat b, float t);
Quat lerp(Quat a, Quat b, float t);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
float lerp(float a, float b, float t);
float clamp01(float v);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt);
bool finite(Vec3 v);
bool finite(Quat q);

}  // namespace math
}  // namespace tr
