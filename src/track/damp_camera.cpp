// SPDX-License-Identifier: MIT
#include "track/damp_camera.h"

#include <cmath>

namespace {
// Eases an angle in degrees along the shorter arc.
float lerpAngle(float a, float b, float t) {
  float d = std::fmod(b - a, 360.f);
  // From 350 to 10 the difference is -340, which becomes 20, so the angle eases up through 360
  // rather than back.
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return a + d * tr::math::clamp01(t);
}
}  // namespace

void DampCamera::lateUpdate() {
  tr::GameObject* t = target.get();
  if (!t) return;
  const float dt = engine().time().deltaTime;
  tr::Transform& self = transform();
  const tr::Transform& tt = t->transform();
  float yaw = lerpAngle(self.eulerAngles().y, tt.eulerAngles().y, rotationDamping * dt);
  float h = tr::math::lerp(self.position().y, tt.position().y + height, heightDamping * dt);
  tr::Vec3 back = tr::math::fromEuler({0.f, yaw, 0.f}) * tr::math::kForward * distance;
  tr::Vec3 pos = tt.position() - back;
  // Height is eased separately, so it replaces the one the offset gave.
  pos.y = h;
  self.setPosition(pos);
  // Must follow setPosition(), as it aims from the new place; the next frame eases its yaw from
  // this rotation.
  self.lookAt(tt.position());
}
