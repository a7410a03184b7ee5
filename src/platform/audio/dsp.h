// SPDX-License-Identifier: MIT
#pragma once
// Small building blocks of the mixer's signal paths: a noise source, a state-variable filter
// that stays stable at every cutoff, and a one-pole smoother.
#include <cmath>
#include <cstdint>

namespace tr::audio {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.2831853f;

// White noise in −1 … 1 from a xorshift generator: cheap, and the same for the same seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.f / 2147483648.f);
  }

 private:
  std::uint32_t state_;
};

// A trapezoidal state-variable filter: low-pass and band-pass outputs of one input, stable and
// free of zipper noise when its cutoff moves.
class Svf {
 public:
  void tune(float cutoffHz, float q, float sampleRate) {
    const float g = std::tan(kPi * std::fmin(cutoffHz, 0.45f * sampleRate) / sampleRate);
    const float k = 1.f / q;
    a1_ = 1.f / (1.f + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void process(float in) {
    const float v3 = in - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.f * v1 - ic1_;
    ic2_ = 2.f * v2 - ic2_;
    band_ = v1;
    low_ = v2;
  }
  float low() const { return low_; }
  float band() const { return band_; }
  void reset() { ic1_ = ic2_ = band_ = low_ = 0.f; }

 private:
  float a1_ = 1.f, a2_ = 0.f, a3_ = 0.f;
  float ic1_ = 0.f, ic2_ = 0.f, band_ = 0.f, low_ = 0.f;
};

// A sine by rotation: one complex multiply a sample instead of a call to sin.
class Phasor {
 public:
  void setPhase(float radians) {
    re_ = std::cos(radians);
    im_ = std::sin(radians);
  }
  // Sets the turn a sample, and puts the length back to 1 (rounding drifts it slowly).
  void tune(float cyclesPerSample) {
    turnRe_ = std::cos(kTwoPi * cyclesPerSample);
    turnIm_ = std::sin(kTwoPi * cyclesPerSample);
    const float scale = 1.5f - 0.5f * (re_ * re_ + im_ * im_);
    re_ *= scale;
    im_ *= scale;
  }
  float next() {
    const float re = re_ * turnRe_ - im_ * turnIm_;
    im_ = im_ * turnRe_ + re_ * turnIm_;
    re_ = re;
    return im_;
  }

 private:
  float re_ = 1.f, im_ = 0.f, turnRe_ = 1.f, turnIm_ = 0.f;
};

// A value that moves to a new target in equal steps over a block of samples.
struct Ramp {
  float now = 0.f, step = 0.f;
  void to(float target, int samples) { step = (target - now) / static_cast<float>(samples); }
  float next() { return now += step; }
};

// The share of the way to its target a value covers in `dt` with time constant `tau`.
inline float approach(float dt, float tau) {
  return tau <= 0.f ? 1.f : 1.f - std::exp(-dt / tau);
}

inline float clamp01(float v) {
  return v < 0.f ? 0.f : v > 1.f ? 1.f : v;
}

}  // namespace tr::audio
