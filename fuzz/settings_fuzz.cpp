// SPDX-License-Identifier: MIT
// The settings file: whatever it holds, the settings that come out are valid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/settings.h"

// Hands the raw input to parseSettings as a settings file's text and aborts through fuzz::broken
// at the first checked field out of range. No input is turned away early, so the checks also hold
// for settings returned alongside reported problems.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tr::LoadedSettings loaded = tr::parseSettings(text, "settings.json");
  const tr::Settings& s = loaded.settings;
  if (s.platform != "phone" && s.platform != "desktop") fuzz::broken("platform");
  if (!(s.headlessScreen.width > 0 && s.headlessScreen.height > 0 && s.headlessScreen.dpi > 0)) {
    fuzz::broken("headless screen");
  }
  // The range is negated as a whole so that a NaN, which compares false with everything, is
  // caught; `fill < 0 || fill > 1` would let it pass.
  if (!(s.ads.fill >= 0 && s.ads.fill <= 1)) fuzz::broken("ad fill");
  if (s.ads.latencyMs < 0) fuzz::broken("ad latency");
  if (!(s.graphics.frameTargetMs >= 4 && s.graphics.frameTargetMs <= 100)) {
    fuzz::broken("frame target");
  }
  // Problems are an accepted outcome for bad text; only one without words is a finding.
  for (const std::string& p : loaded.problems) {
    if (p.empty()) fuzz::broken("an empty problem line");
  }
  return 0;
}
