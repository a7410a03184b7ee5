// SPDX-License-Identifier: MIT
#pragma once
// The arrival test the track's movers share: a mover has reached its target when the integer
// parts (toward zero) of their x and of their z coordinates are equal; height is ignored.
#include <cmath>

#include "platform/math.h"

namespace track {

inline bool sameCell(tr::Vec3 a, tr::Vec3 b) {
  return std::trunc(a.x) == std::trunc(b.x) && std::trunc(a.z) == std::trunc(b.z);
}

}  // namespace track
