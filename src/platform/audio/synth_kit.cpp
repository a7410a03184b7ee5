// SPDX-License-Identifier: MIT
#include "platform/audio/synth_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp.h"

namespace tr::audio {

namespace {
// Sounds pile up in the buffer as floats with no limit, and the level is settled only when the
// clip is made. Saturation works in place on what is there already, so it belongs after the sounds
// are added and before the clip is taken.
constexpr float kRate = 44100.f;
}

SynthBuffer::SynthBuffer(float seconds, bool loop)
    : samples_(static_cast<std::size_t>(std::max(seconds, 0.f) * kRate)), loop_(loop) {}

float SynthBuffer::seconds() const {
  return static_cast<float>(samples_.size()) / kRate;
}

void SynthBuffer::add(float at, float length, const std::function<float(float)>& voice) {
  const auto n = samples_.size();
  if (n == 0) return;
  const auto start = static_cast<long>(at * kRate);
  const auto count = static_cast<long>(length * kRate);
  // In a loop, a 0.2 s sound at 11.9 s of a 12 s buffer puts its second half at the start. There
  // `at` must not be negative, as % keeps the sign.
  for (long i = 0; i < count; ++i) {
    long j = start + i;
    if (loop_) {
      j %= static_cast<long>(n);
    } else if (j < 0 || j >= static_cast<long>(n)) {
      continue;
    }
    samples_[static_cast<std::size_t>(j)] += voice(static_cast<float>(i) / kRate);
  }
}

void SynthBuffer::addContinuous(const std::function<float(float)>& next, float crossfade) {
  const std::size_t n = samples_.size();
  const std::size_t overlap = loop_ ? std::min(n, static_cast<std::size_t>(crossfade * kRate)) : 0;
  for (std::size_t i = 0; i < n + overlap; ++i) {
    const float v = next(static_cast<float>(i) / kRate);
    // The fade-in here and the fade-out of the overrun add up to 1. Sample 0 comes wholly from the
    // stream's sample n, the one that follows the buffer's last.
    if (i < overlap) {
      samples_[i] += v * static_cast<float>(i) / static_cast<float>(overlap);
    } else if (i < n) {
      samples_[i] += v;
    } else {
      const std::size_t j = i - n;
      samples_[j] += v * (1.f - static_cast<float>(j) / static_cast<float>(overlap));
    }
  }
}

void SynthBuffer::saturate(float drive, float softenHz) {
  float loudest = 0.f;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  // Silence would divide by zero below.
  if (loudest <= 0.f || drive <= 0.f) return;
  Svf soften;
  soften.tune(softenHz, 0.7f, kRate);
  for (float& s : samples_) {
    // Scaled by the loudest sample first, so `drive` bites equally on quiet and loud buffers; the
    // old level is not restored.
    soften.process(std::tanh(drive * s / loudest));
    s = soften.low();
  }
}

AudioClip SynthBuffer::toClip(float peak) const {
  float loudest = 0.f;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  const float scale = loudest > 0.f ? std::clamp(peak, 0.f, 1.f) / loudest : 0.f;
  AudioClip c;
  c.samples.resize(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // With the peak held to 1, the largest value is 32767, which fits 16 bits.
    c.samples[i] = static_cast<std::int16_t>(std::lround(samples_[i] * scale * 32767.f));
  }
  return c;
}

// The three shapes multiply, and a zero time switches its shape off. The decay counts from the end
// of the attack: with attack 0.002 and decay 0.12, the level at 0.122 s is about 0.37.
float envelope(float t, float length, float attack, float decay, float release) {
  if (t < 0.f || t >= length) return 0.f;
  const float rise = attack > 0.f ? std::min(1.f, t / attack) : 1.f;
  const float fall = decay > 0.f ? std::exp(-std::max(0.f, t - attack) / decay) : 1.f;
  const float close = release > 0.f ? std::min(1.f, (length - t) / release) : 1.f;
  return rise * fall * close;
}

}  // namespace tr::audio
