// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

namespace tr {

// Mono at the mixer's rate, 16-bit (full scale 32767): half the memory of floats, and more
// than the ear can tell from them.
struct AudioClip {
  std::vector<std::int16_t> samples;
};

}  // namespace tr
