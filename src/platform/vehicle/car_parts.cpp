// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace tr {

void CarFuel::burn(float litres) {
  // The test is negated so that NaN is refused along with zero and negative amounts.
  if (!consume || !(litres > 0.f) || !std::isfinite(litres)) return;
  amount = std::max(0.f, amount - litres);
}

}  // namespace tr
