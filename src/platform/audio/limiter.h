// SPDX-License-Identifier: MIT
#pragma once
// The master bus's last stage: a look-ahead peak limiter. It delays the sound by its look-ahead
// and turns the gain down before a peak arrives, so no sample leaves above the ceiling, and lets
// it back up smoothly. No allocation: it works in place in fixed rings.
#include <array>

namespace tr::audio {

class Limiter {
 public:
  static constexpr int kLookahead = 96;  // frames (2.2 ms at 44.1 kHz)

  Limiter(float ceiling, float sampleRate);
  // Limits `frames` interleaved stereo frames in place.
  void process(float* stereo, int frames);
  float ceiling() const { return ceiling_; }
  float gain() const { return static_cast<float>(boxSum_ / kWindow); }

 private:
  static constexpr int kWindow = kLookahead + 1;
  float ceiling_;
  float release_;
  std::array<float, 2 * kLookahead> delay_{};
  // The smallest gain asked for over the window, kept as a falling run of candidates.
  std::array<float, kWindow> runGain_{};
  std::array<long, kWindow> runAt_{};
  int runHead_ = 0, runSize_ = 0;
  std::array<float, kWindow> box_{};  // the held gains being averaged
  double boxSum_ = kWindow;
  float held_ = 1.f;
  long frame_ = 0;
};

}  // namespace tr::audio
