// SPDX-License-Identifier: MIT
#include "platform/render/sky_profile.h"

#include <algorithm>
#include <cmath>

namespace tr::render {

namespace {
// Turns a bearing into a far-land height and samples a whole turn of them into bytes. skyProfile()
// calls farLand() twice per texel, at the bearing itself and at a turned copy scaled down for the
// nearer range. Heights may stray slightly outside 0 to 1 until the byte conversion clamps them.
constexpr float kPi = 3.14159265358979f;

float fract(float x) {
  return x - std::floor(x);
}
}  // namespace

float farLand(float a, int kind) {
  if (kind == 3) {
    // One minus a rectified sine gives sharp crests where the sine crosses zero. It repeats every
    // half wave, so even the factor 2.5 closes over a full turn.
    float h = 0.55f * (1.f - std::fabs(std::sin(a * 2.5f + 0.6f)));
    h = std::max(h, 0.8f * (1.f - std::fabs(std::sin(a * 4.f + 2.2f))) - 0.18f);
    h = std::max(h, 0.6f * (1.f - std::fabs(std::sin(a * 7.f + 1.1f))) - 0.05f);
    return h + 0.06f * std::sin(a * 23.f) + 0.03f * std::sin(a * 41.f + 1.f);
  }
  if (kind == 2) {
    // Blocks of different widths and heights, a taller cluster toward one side.
    const float tall = fract(std::sin(std::floor(a * 28.f) * 12.9898f) * 43758.5453f);
    const float low = fract(std::sin(std::floor(a * 71.f) * 78.233f) * 24634.6345f);
    const float centre = 0.5f + 0.5f * std::cos(a - 1.2f);
    // Squaring keeps tall blocks rare: 0.5 becomes 0.25 before the cluster weight.
    return std::max(tall * tall * (0.45f + 0.55f * centre), 0.35f * low + 0.08f);
  }
  if (kind == 1) {
    return 0.55f + 0.22f * std::sin(a * 3.f + 1.3f) + 0.14f * std::sin(a * 7.f + 0.4f) +
           0.07f * std::sin(a * 13.f + 2.1f);
  }
  return 0.f;
}

std::vector<unsigned char> skyProfile(int kind) {
  std::vector<unsigned char> texels(2 * kSkyProfileSize);
  const auto byte = [](float h) {
    return static_cast<unsigned char>(std::lround(std::clamp(h, 0.f, 1.f) * 255.f));
  };
  for (int i = 0; i < kSkyProfileSize; ++i) {
    const float a = -kPi + (static_cast<float>(i) + 0.5f) / kSkyProfileSize * 2.f * kPi;
    texels[static_cast<std::size_t>(2 * i)] = byte(farLand(a, kind));
    texels[static_cast<std::size_t>(2 * i + 1)] = byte(farLand(a + 2.4f, kind) * 0.55f);
  }
  return texels;
}

}  // namespace tr::render
