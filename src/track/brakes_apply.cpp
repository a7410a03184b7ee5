#include "track/brakes_apply.h"

#include "platform/vehicle.h"

bool BrakesApply::brake = false;
bool BrakesApply::isStarted = false;
bool BrakesApply::isCamStarted = false;

void BrakesApply::start() {
  manager_ = engine().find("GameSceneManager");
}

tr::PointerMask BrakesApply::pointerEvents() const {
  return tr::pointerBit(tr::PointerEventKind::Down) | tr::pointerBit(tr::PointerEventKind::Up);
}

void BrakesApply::onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent&) {
  const std::string& control = gameObject().name();
  if (kind == tr::PointerEventKind::Down) {
    if (control == "Bottom" && manager_) tr::CarInput::handbrakevalue = 1.f;
    if (control == "Top") {
      tr::CarInput::handbrakevalue = 0.f;
      brake = false;
    }
  } else if (kind == tr::PointerEventKind::Up) {
    tr::CarInput::handbrakevalue = 0.f;
  }
}

void BrakesApply::registerClassFields() {
  tr::ClassFields::add("BrakesApply::brake", brake);
  tr::ClassFields::add("BrakesApply::isStarted", isStarted);
  tr::ClassFields::add("BrakesApply::isCamStarted", isCamStarted);
}
