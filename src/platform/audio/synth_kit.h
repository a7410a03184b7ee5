// SPDX-License-Identifier: MIT
#pragma once
// A scratch buffer for synthesising a clip: sounds are added into it at a time, wrapping round
// for loops so their tails join the start, then it is scaled to a peak and stored as a clip.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/dsp.h"

namespace tr::audio {

class SynthBuffer {
 public:
  SynthBuffer(float seconds, bool loop);
  float seconds() const;
  std::size_t size() const { return samples_.size(); }
  // Adds `voice(t)` for t in [0, length) seconds, starting `at` seconds in.
  void add(float at, float length, const std::function<float(float)>& voice);
  // Adds a stream from `next(t)`, called once a sample in order, over the whole buffer; for a
  // loop the stream runs `crossfade` seconds past the end, and that run is faded into the start
  // so the loop joins where the stream would have gone on.
  void addContinuous(const std::function<float(float)>& next, float crossfade = 0.05f);
  float& operator[](std::size_t i) { return samples_[i]; }
  // Rounds off its peaks (a soft clip at `drive` times its loudest sample): a hit that is dense
  // rather than spiky, as loud to the ear for a lower peak.
  // The rounding makes harmonics of its own; they are taken off above `softenHz`.
  void saturate(float drive, float softenHz = 3500.f);
  // Scaled so its loudest sample is `peak` (0 … 1).
  AudioClip toClip(float peak) const;

 private:
  std::vector<float> samples_;
  bool loop_;
};

// A slowly wandering value in −1 … 1 (a gust, a wobble of pitch): noise low-passed twice about
// `hz`. Low-passing leaves only a sliver of the noise's swing, the less the slower it wanders,
// so the swing is scaled back up by the filter's share; about half of full scale is typical.
class Wander {
 public:
  Wander(float hz, std::uint32_t seed, float sampleRate = 44100.f)
      : noise_(seed),
        a_(approach(1.f / sampleRate, 1.f / (kTwoPi * hz))),
        gain_(1.f / (0.6f * std::sqrt(a_))) {}
  float next() {
    x_ += (noise_.next() - x_) * a_;
    y_ += (x_ - y_) * a_;
    return std::clamp(y_ * gain_, -1.f, 1.f);
  }

 private:
  Noise noise_;
  float a_, gain_;
  float x_ = 0.f, y_ = 0.f;
};

// Noise through a state-variable filter, one sample at a time: low-pass (band = false) or
// band-pass about `hz`.
class Colour {
 public:
  Colour(float hz, float q, bool band, std::uint32_t seed, float sampleRate = 44100.f)
      : noise_(seed), band_(band) {
    svf_.tune(hz, q, sampleRate);
  }
  float next() {
    svf_.process(noise_.next());
    return band_ ? svf_.band() : svf_.low();
  }

 private:
  Noise noise_;
  Svf svf_;
  bool band_;
};

// An envelope: rises over `attack`, falls with time constant `decay`, and closes to nothing
// over the last `release` seconds of `length`.
float envelope(float t, float length, float attack, float decay, float release = 0.01f);

}  // namespace tr::audio
