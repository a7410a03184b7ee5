// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"

namespace tr {

float CarInput::handbrakevalue = 0.f;

CarController* CarInput::target() {
  if (vehicleChanger) {
    const int index = carIndexKey.empty() ? -1 : Prefs::getInt(carIndexKey);
    // An empty key or an index outside the list leaves the previously chosen car in place.
    if (index >= 0 && index < static_cast<int>(carList.size())) {
      car = carList[static_cast<std::size_t>(index)];
    }
    GameObject* o = car.get();
    CarController* chosen = o ? o->getComponent<CarController>() : nullptr;
    // Only the chosen car counts as the active one for its freeze rule.
    for (const ObjectRef& r : carList) {
      if (GameObject* other = r.get()) {
        if (auto* c = other->getComponent<CarController>()) c->activeCar = c == chosen;
      }
    }
    return chosen;
  }
  return vehicle.get();
}

void CarInput::update() {
  CarController* c = target();
  if (!c) return;
  Input& in = engine().input();
  const float steer = inputType == kTilt ? in.acceleration().x * tiltFactor : in.axis("Horizontal");
  float throttle = 0.f;
  switch (throttleSetup) {
    case MappedVertical:
      throttle = 2.f * math::clamp01(in.axis("Vertical")) - 1.f;
      break;
    case AcceleratorMinusBrake:
      throttle = math::clamp01(in.axis("Accelerator")) - math::clamp01(in.axis("Brake"));
      break;
    default:
      throttle = in.axis("Vertical");
      break;
  }
  // Space or the pad's A ("Handbrake") pulls the hand brake while held, as the on-screen
  // control does, and lets it go once when released.
  const bool pulled = in.axis("Handbrake") > 0.5f;
  if (pulled) {
    handbrakevalue = 1.f;
  } else if (handbrakeHeld_) {
    handbrakevalue = 0.f;
  }
  handbrakeHeld_ = pulled;
  c->steerInput = std::isfinite(steer) ? steer : 0.f;
  c->throttleInput = throttle;
  c->handbrakeInput = std::isfinite(handbrakevalue) ? math::clamp01(handbrakevalue) : 0.f;
}

}  // namespace tr
