// SPDX-License-Identifier: MIT
#pragma once
// What the main thread hands the audio thread once a frame: every voice to sound, as plain
// values, and the bus volumes. Fixed in size, so handing it over is one copy and no allocation.
#include <array>
#include <cstdint>

#include "platform/audio.h"
#include "platform/audio/clip.h"
#include "platform/audio/engine_voice.h"

namespace tr::audio {

struct VoiceParams {
  std::uint64_t id = 0;
  const AudioClip* clip = nullptr;  // none: an engine voice
  int plays = 0;                    // a new play starts the clip again
  bool loop = false;
  bool ducks = false;
  AudioBus bus = AudioBus::Effects;
  float left = 1.f, right = 1.f;  // gains, with the distance and the side in them
  float pitch = 1.f;              // with the Doppler shift in it
  float cutoffHz = 0.f;           // 0: the highs pass
  EngineInputs engine;
};

struct MixSnapshot {
  static constexpr int kMaxVoices = 48;
  std::array<VoiceParams, kMaxVoices> voices;
  int count = 0;
  float master = 1.f, music = 1.f, effects = 1.f;
  bool enabled = true;
  std::uint64_t serial = 0;
};

}  // namespace tr::audio
