#pragma once
// A plain smooth-follow camera: eases its yaw and height towards the target's.
#include "platform/engine.h"

class DampCamera : public tr::Component {
 public:
  static constexpr const char* kType = "DampCamera";
  std::string_view typeName() const override { return kType; }

  tr::ObjectRef target;
  float distance = 10.f;
  float height = 5.f;
  float heightDamping = 2.f;
  float rotationDamping = 3.f;

  void lateUpdate() override;
  void describe(tr::Members& m) override;
};
