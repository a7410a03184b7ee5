// SPDX-License-Identifier: MIT
#pragma once
// The on-screen input package: touch controls that feed the named input axes the car reads.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/event_system.h"

namespace tr {

// A button or pedal: while pressed it moves its axis towards `value` (at `sensitivity` units a
// second; 0 jumps at once), and back to 0 when released. A hidden control feeds nothing.
class AxisControl : public WithSurface<AxisControl> {
 public:
  static constexpr const char* kType = "AxisControl";

  std::string axis = "Vertical";
  float value = 1.f;
  float sensitivity = 0.f;

  bool pressed() const { return pressed_; }
  void update() override;
  void onDisable() override;
  PointerMask pointerEvents() const override;
  void onPointerEvent(PointerEventKind kind, const PointerEvent& e) override;
  static void describe(auto& s) {
    s.field("axis", &AxisControl::axis);
    s.field("value", &AxisControl::value);
    s.field("sensitivity", &AxisControl::sensitivity);
    s.property("pressed", &AxisControl::pressed_);
  }

 private:
  bool pressed_ = false;
  float current_ = 0.f;
};

// A steering wheel turned by dragging around its centre: its angle, up to `maxAngle` either way,
// is the "Horizontal" axis; let go, it turns back at `returnSpeed` degrees a second.
class SteeringWheelControl : public WithSurface<SteeringWheelControl> {
 public:
  static constexpr const char* kType = "SteeringWheelControl";

  std::string axis = "Horizontal";
  float maxAngle = 200.f;
  float returnSpeed = 400.f;

  float angle() const { return angle_; }
  void update() override;
  void onDisable() override;
  PointerMask pointerEvents() const override;
  void onPointerEvent(PointerEventKind kind, const PointerEvent& e) override;
  static void describe(auto& s) {
    s.field("axis", &SteeringWheelControl::axis);
    s.field("maxAngle", &SteeringWheelControl::maxAngle);
    s.field("returnSpeed", &SteeringWheelControl::returnSpeed);
    s.property("angle", &SteeringWheelControl::angle_);
  }

 private:
  float bearing(Vec2 p) const;
  bool held_ = false;
  float angle_ = 0.f;
  float lastBearing_ = 0.f;
};

}  // namespace tr
