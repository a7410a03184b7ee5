// SPDX-License-Identifier: MIT
#pragma once
// How a sound placed in the world reaches the listener: its loudness by distance, its side, its
// pitch as it approaches or leaves, and the highs the air takes from it.
#include "platform/audio.h"
#include "platform/math.h"

namespace tr::audio {

struct Ear {
  Vec3 position{0.f};
  Vec3 right{1.f, 0.f, 0.f};
  Vec3 velocity{0.f};
};

struct Heard {
  float left = 1.f, right = 1.f;  // gains; a sound straight ahead has 1 on both sides
  float pitch = 1.f;              // the Doppler shift
  float cutoffHz = 0.f;           // 0: nothing taken from the highs
};

inline constexpr float kSpeedOfSound = 343.f;

Heard hear(const Ear& ear, Vec3 position, Vec3 velocity, const SoundPlace& place);

}  // namespace tr::audio
