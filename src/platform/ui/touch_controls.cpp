// SPDX-License-Identifier: MIT
#include "platform/ui/touch_controls.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace tr {

// Turns presses and drags on screen controls into named input axes. Events mostly record state;
// update then moves the value on unscaled time and writes the axis. An idle AxisControl writes
// nothing, so several can share an axis, while the wheel writes its own on each update. Disabling
// a control clears its state and zeroes the axis it was driving, since a disabled component is
// sent no Up.
void AxisControl::update() {
  if (!pressed_ && current_ == 0.f) return;  // idle: the axis is left to other controls
  const float target = pressed_ ? value : 0.f;
  const float dt = engine().time().unscaledDeltaTime;
  current_ = sensitivity > 0.f ? math::moveTowards(current_, target, sensitivity * dt) : target;
  engine().input().setAxis(axis, current_);
}

void AxisControl::onDisable() {
  if (pressed_ || current_ != 0.f) engine().input().setAxis(axis, 0.f);
  pressed_ = false;
  current_ = 0.f;
}

PointerMask AxisControl::pointerEvents() const {
  return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up);
}

void AxisControl::onPointerEvent(PointerEventKind kind, const PointerEvent&) {
  if (kind == PointerEventKind::Down) pressed_ = true;
  if (kind == PointerEventKind::Up) {
    pressed_ = false;
    // With no ramp, current_ becomes 0 here and update would take the control for idle, leaving
    // the axis at its last value; so the axis is zeroed now.
    if (sensitivity <= 0.f) {
      current_ = 0.f;
      engine().input().setAxis(axis, 0.f);
    }
  }
}

// In degrees: straight up is -90 and right is 0, so a clockwise quarter turn adds 90.
float SteeringWheelControl::bearing(Vec2 p) const {
  Vec2 centre{0.f};
  if (auto* rt = gameObject().getComponent<RectTransform>()) {
    Rect r = rt->screenRect(engine().screen());
    centre = {r.x + r.width / 2.f, r.y + r.height / 2.f};
  }
  // Clockwise is positive: turning the wheel right steers right.
  return -std::atan2(p.y - centre.y, p.x - centre.x) * 57.29578f;
}

void SteeringWheelControl::update() {
  if (!held_)
    angle_ = math::moveTowards(angle_, 0.f, returnSpeed * engine().time().unscaledDeltaTime);
  engine().input().setAxis(axis, maxAngle > 0.f ? angle_ / maxAngle : 0.f);
  transform().setLocalEulerAngles({0.f, 0.f, -angle_});
}

void SteeringWheelControl::onDisable() {
  held_ = false;
  angle_ = 0.f;
  engine().input().setAxis(axis, 0.f);
}

PointerMask SteeringWheelControl::pointerEvents() const {
  return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up) |
         pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void SteeringWheelControl::onPointerEvent(PointerEventKind kind, const PointerEvent& e) {
  switch (kind) {
    case PointerEventKind::Down:
      held_ = true;
      lastBearing_ = bearing(e.position);
      break;
    case PointerEventKind::Drag: {
      float b = bearing(e.position);
      // Takes the short way round across the seam: from 170 to -170 gives (-340 + 540) mod 360 -
      // 180 = 20, not -340.
      float d = std::fmod(b - lastBearing_ + 540.f, 360.f) - 180.f;
      angle_ = std::clamp(angle_ + d, -maxAngle, maxAngle);
      // Follows the finger even when the angle is clamped, so turning back takes effect at once.
      lastBearing_ = b;
      break;
    }
    case PointerEventKind::Up:
    case PointerEventKind::EndDrag:
      held_ = false;
      break;
    default:
      break;
  }
}

}  // namespace tr
