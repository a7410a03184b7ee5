// SPDX-License-Identifier: MIT
#pragma once
// Measures of recorded sound that the sound tests share: the peak, the loudness, the steps from
// one sample to the next, and the pitch of a harmonic sound.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace test {

inline constexpr float kRate = 44100.f;

// One channel of interleaved stereo.
inline std::vector<float> channel(const std::vector<float>& stereo, int c) {
  std::vector<float> out(stereo.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + static_cast<std::size_t>(c)];
  return out;
}

inline float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = ~0ull) {
  float p = 0.f;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

inline float rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = ~0ull) {
  double sum = 0.0;
  to = std::min(to, s.size());
  if (to <= from) return 0.f;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / double(to - from)));
}

inline float dbfs(float linear) {
  return 20.f * std::log10(std::max(linear, 1e-9f));
}

// Sample-to-sample steps above `size`: a harsh or broken signal has many, a smooth one none.
inline int jumps(const std::vector<float>& s, std::size_t from, std::size_t to, float size = 0.3f) {
  int n = 0;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) {
    if (std::fabs(s[i] - s[i - 1]) > size) ++n;
  }
  return n;
}

// The magnitude of the component at `hz` over [from, to), Hann-windowed.
inline float magnitudeAt(const std::vector<float>& s, std::size_t from, std::size_t to, float hz) {
  const double w = 2.0 * M_PI * hz / kRate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  const double n = double(to - from);
  for (std::size_t i = from; i < to; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i - from) / n);
    const double v = s[i] * hann + coeff * s1 - s2;
    s2 = s1;
    s1 = v;
  }
  return static_cast<float>(std::sqrt(s1 * s1 + s2 * s2 - coeff * s1 * s2) / n);
}

// The fundamental between `low` and `high` Hz whose first harmonics carry the most energy.
inline float harmonicPitch(const std::vector<float>& s, std::size_t from, std::size_t to, float low,
                           float high, int harmonics = 3) {
  float best = low, bestScore = -1.f;
  for (float f = low; f <= high; f *= 1.004f) {
    float score = 0.f;
    for (int m = 1; m <= harmonics; ++m) score += magnitudeAt(s, from, to, f * float(m));
    if (score > bestScore) {
      bestScore = score;
      best = f;
    }
  }
  return best;
}

}  // namespace test
