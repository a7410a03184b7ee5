// SPDX-License-Identifier: MIT
#include "platform/engine/random.h"

namespace tr {

// Draws repeatable numbers from a seeded generator and counts the draws, so restore can reseed and
// skip ahead to the same point.
void Random::restore(RandomState s) {
  gen_.seed(s.seed);
  gen_.discard(s.draws);
  state_ = s;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Our own mapping, so that runs repeat across standard libraries.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejecting draws at or above the largest multiple of span avoids bias: for span 3, only
  // 4294967295 is redrawn.
  const std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  do {
    r = draw();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
  return static_cast<float>(draw()) / 4294967295.0f;
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

}  // namespace tr
