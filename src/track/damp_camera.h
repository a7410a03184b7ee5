// SPDX-License-Identifier: MIT
#pragma once
// A plain smooth-follow camera: eases its yaw and height towards the target's.
#include "platform/engine.h"

class DampCamera : public tr::WithSurface<DampCamera> {
 public:
  static constexpr const char* kType = "DampCamera";

  tr::ObjectRef target;
  float distance = 10.f;
  float height = 5.f;
  // Both dampings are rates per second, multiplied by the frame time: 2 at a 0.02 s frame closes
  // 4% of the height gap.
  float heightDamping = 2.f;
  float rotationDamping = 3.f;

  void lateUpdate() override;
  static void describe(auto& s) {
    s.field("target", &DampCamera::target);
    s.field("distance", &DampCamera::distance);
    s.field("height", &DampCamera::height);
    s.field("heightDamping", &DampCamera::heightDamping);
    s.field("rotationDamping", &DampCamera::rotationDamping);
  }
};
