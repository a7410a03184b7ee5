// SPDX-License-Identifier: MIT
#include <atomic>
#include <cmath>

#include "platform/audio.h"

namespace tr {

namespace {
// Numbers audio sources and engine sounds from one atomic counter, so the two kinds never share an
// id, and keeps each source's play state.
std::uint64_t nextSoundId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

AudioSource::AudioSource() : id_(nextSoundId()) {}

void AudioSource::play() {
  if (!std::isfinite(volume)) volume = 0.f;
  if (!std::isfinite(pitch)) pitch = 1.f;
  playing_ = true;
  // Counted even while already playing, so a repeated play() still changes plays_.
  ++plays_;
}

void AudioSource::stop() {
  playing_ = false;
}

void AudioSource::start() {
  if (playOnAwake) play();
}

EngineSound::EngineSound() : id_(nextSoundId()) {}

}  // namespace tr
