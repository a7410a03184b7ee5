// SPDX-License-Identifier: MIT
// Placement and countdown texts as the preference store holds them: a text that reads gives a
// value that writes and reads back the same; a placement's rotation is a unit quaternion.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "run_state/saved_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto p = readPlacement(text)) {
    for (int i = 0; i < 3; ++i) {
      if (!std::isfinite(p->position[i])) fuzz::broken("a position that is not finite");
    }
    const tr::Quat& q = p->rotation;
    const double len = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z +
                                 double(q.w) * q.w);
    if (!(std::fabs(len - 1) < 1e-3)) fuzz::broken("a rotation that is not a unit quaternion");
    auto back = readPlacement(writePlacement(*p));
    if (!back || back->position != p->position || back->rotation != p->rotation) {
      fuzz::broken("a placement that does not read back");
    }
  }
  if (auto c = readCountdown(text)) {
    auto back = readCountdown(writeCountdown(c->minutes, c->seconds));
    if (!back || back->minutes != c->minutes || back->seconds != c->seconds) {
      fuzz::broken("a countdown that does not read back");
    }
    (void)writeCountdown(c->totalSeconds());
  }
  if (auto f = parseFloat(text)) {
    if (!std::isfinite(*f) || parseFloat(formatFloat(*f)) != *f) fuzz::broken("a float");
  }
  return 0;
}
