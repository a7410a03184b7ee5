#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace tr {

void CarWheel::describe(Members& m) {
  m.field("steers", steers);
  m.field("driven", driven);
  m.field("handbrake", handbrake);
  m.field("value", value);
  m.property<bool>(
      "grounded", [this] { return grounded_; }, nullptr);
}

void CarFuel::burn(float litres) {
  if (!consume || !(litres > 0.f) || !std::isfinite(litres)) return;
  amount = std::max(0.f, amount - litres);
}

void CarFuel::describe(Members& m) {
  m.field("capacity", capacity);
  m.field("amount", amount);
  m.field("consume", consume);
}

}  // namespace tr
