// SPDX-License-Identifier: MIT
#include "track/brakes_apply.h"

#include "platform/vehicle.h"
#include "run_state/run_state.h"

// Turns pointer presses on the object it sits on into the shared hand brake value, choosing the
// action by that object's name.
void BrakesApply::start() {
  manager_ = engine().find("GameSceneManager");
}

tr::PointerMask BrakesApply::pointerEvents() const {
  return tr::pointerBit(tr::PointerEventKind::Down) | tr::pointerBit(tr::PointerEventKind::Up);
}

void BrakesApply::onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent&) {
  const std::string& control = gameObject().name();
  if (kind == tr::PointerEventKind::Down) {
    // Pressing Bottom does nothing unless start() found the manager object; releasing needs no
    // such check.
    if (control == "Bottom" && manager_) tr::CarInput::handbrakevalue = 1.f;
    if (control == "Top") {
      tr::CarInput::handbrakevalue = 0.f;
      runState().brake = false;
    }
  } else if (kind == tr::PointerEventKind::Up) {
    tr::CarInput::handbrakevalue = 0.f;
  }
}
