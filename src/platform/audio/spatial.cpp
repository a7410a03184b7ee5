// SPDX-License-Identifier: MIT
#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace tr::audio {

Heard hear(const Ear& ear, Vec3 position, Vec3 velocity, const SoundPlace& place) {
  Heard h;
  const Vec3 offset = position - ear.position;
  const float d = glm::length(offset);
  const float near = std::max(place.minDistance, 0.1f);
  const float far = std::max(place.maxDistance, near + 1.f);
  // Inverse distance past the near zone, faded to nothing over the last quarter of the reach.
  float gain = d <= near ? 1.f : near / d;
  gain *= std::clamp((far - d) / (0.25f * far), 0.f, 1.f);
  if (d > 1e-3f) {
    const Vec3 dir = offset / d;
    // Constant power across the sides; a sound on top of the listener is in the middle.
    const float pan = glm::dot(dir, glm::normalize(ear.right)) * std::clamp(d / 2.f, 0.f, 1.f);
    h.left = gain * std::sqrt(1.f - 0.8f * pan);
    h.right = gain * std::sqrt(1.f + 0.8f * pan);
    const float towardsEar = -glm::dot(velocity, dir);
    const float towardsSource = glm::dot(ear.velocity, dir);
    h.pitch = std::clamp(
        (kSpeedOfSound + towardsSource) / std::max(kSpeedOfSound - towardsEar, 1.f), 0.5f, 2.f);
  } else {
    h.left = h.right = gain;
  }
  h.cutoffHz = 20000.f / (1.f + d / 35.f);
  return h;
}

}  // namespace tr::audio
