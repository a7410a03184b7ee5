// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace tr {

// Clocks of the running game, advanced by the engine once a frame.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  // The frame time of runs that must repeat exactly (headless, drive sessions, --fixed-frame).
  static constexpr float kFixedFrameTime = 1.f / 60.f;

  float deltaTime = 0.f;          // scaled frame time
  float unscaledDeltaTime = 0.f;  // real frame time
  float fixedDeltaTime = kFixedDeltaTime;
  float timeScale = 1.f;
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds since start
  double fixedTime = 0.0;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace tr
