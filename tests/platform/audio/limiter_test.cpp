// SPDX-License-Identifier: MIT
#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../support/sound_analysis.h"

namespace {
// Samples are interleaved, left then right. The right channel is inverted at half size, so swapped
// or merged channels would show in a sample-by-sample comparison.
std::vector<float> stereoSine(float hz, float amplitude, float seconds) {
  std::vector<float> s(2 * static_cast<std::size_t>(seconds * 44100.f));
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    const float v = amplitude * std::sin(6.2831853f * hz * float(i) / 44100.f);
    s[2 * i] = v;
    s[2 * i + 1] = -0.5f * v;
  }
  return s;
}
}  // namespace

TEST(Limiter, NothingLeavesAboveTheCeilingAndQuietSoundPassesUntouched) {
  // Loud, sudden and sustained: bursts at three times full scale, and a low tone at twice it.
  for (auto [hz, amplitude] :
       {std::pair{1000.f, 3.f}, std::pair{60.f, 2.f}, std::pair{5000.f, 1.2f}}) {
    tr::audio::Limiter limiter(0.8414f, 44100.f);
    auto s = stereoSine(hz, amplitude, 0.5f);
    // 2000 floats are 1000 stereo frames, about 23 ms of silence before the loud part.
    for (std::size_t i = 0; i < 2000; ++i) s[i] = 0.f;  // the peak arrives out of silence
    // The length is given in frames, hence half the number of floats.
    limiter.process(s.data(), static_cast<int>(s.size() / 2));
    EXPECT_LE(test::peak(s), 0.8414f) << hz;
    EXPECT_GT(test::peak(s), 0.8f) << hz << ": limited, not crushed";
  }
  tr::audio::Limiter limiter(0.8414f, 44100.f);
  const auto quiet = stereoSine(440.f, 0.5f, 0.2f);
  auto s = quiet;
  limiter.process(s.data(), static_cast<int>(s.size() / 2));
  // The lookahead is in frames, so it is doubled to index interleaved floats. Below the ceiling,
  // the output is the input shifted by that much.
  const std::size_t delay = 2 * tr::audio::Limiter::kLookahead;
  for (std::size_t i = delay; i < s.size(); ++i) ASSERT_FLOAT_EQ(s[i], quiet[i - delay]) << i;
}
