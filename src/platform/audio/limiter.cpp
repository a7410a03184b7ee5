// SPDX-License-Identifier: MIT
#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace tr::audio {

Limiter::Limiter(float ceiling, float sampleRate)
    : ceiling_(ceiling), release_(1.f - std::exp(-1.f / (0.08f * sampleRate))) {
  box_.fill(1.f);
}

// The gain g[n] applied to the frame delayed by L = kLookahead is the average, over the last
// L + 1 frames, of a held gain that never exceeds the smallest gain asked for in the L + 1 frames
// before it. Every frame it averages over has the delayed frame in its reach, so g[n] is at most
// the gain that frame asked for: the ceiling holds exactly, and the gain moves in ramps.
void Limiter::process(float* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& l = stereo[2 * i];
    float& r = stereo[2 * i + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float want = peak > ceiling_ ? ceiling_ / peak : 1.f;

    // The window's minimum: drop candidates no smaller than the newcomer, and the one that left.
    while (runSize_ > 0 && runGain_[(runHead_ + runSize_ - 1) % kWindow] >= want) --runSize_;
    const int at = (runHead_ + runSize_) % kWindow;
    runGain_[at] = want;
    runAt_[at] = frame_;
    ++runSize_;
    if (runAt_[runHead_] <= frame_ - kWindow) {
      runHead_ = (runHead_ + 1) % kWindow;
      --runSize_;
    }
    const float least = runGain_[runHead_];

    held_ = std::min(least, held_ + (1.f - held_) * release_);
    const int slot = static_cast<int>(frame_ % kWindow);
    boxSum_ += held_ - box_[slot];
    box_[slot] = held_;
    const float g = static_cast<float>(boxSum_ / kWindow);

    const int tap = static_cast<int>(frame_ % kLookahead);
    const float dl = delay_[2 * tap], dr = delay_[2 * tap + 1];
    delay_[2 * tap] = l;
    delay_[2 * tap + 1] = r;
    // The clamp only catches the rounding of the running sum.
    l = std::clamp(dl * g, -ceiling_, ceiling_);
    r = std::clamp(dr * g, -ceiling_, ceiling_);
    ++frame_;
  }
}

}  // namespace tr::audio
