// SPDX-License-Identifier: MIT
#pragma once
// Arithmetic on stored integers, which a damaged file or a player's tinkering can set to
// anything: results stop at the ends of int instead of overflowing.
#include <limits>

namespace tr {

constexpr int addSaturated(int a, int b) {
  int out = 0;
  if (__builtin_add_overflow(a, b, &out)) {
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  return out;
}

constexpr int subSaturated(int a, int b) {
  int out = 0;
  if (__builtin_sub_overflow(a, b, &out)) {
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  return out;
}

}  // namespace tr
