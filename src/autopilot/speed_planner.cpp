// SPDX-License-Identifier: MIT
#include "autopilot/speed_planner.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

// Turns curvature into speed with v = sqrt(grip / k): a 24 m radius at 6 m/s² gives 12 m/s. Nearly
// straight steps take the top speed, which also avoids dividing by zero.
SpeedPlanner::SpeedPlanner(const RoutePath& path, SpeedLimits limits) : limits_(limits) {
  for (float s = 0.f; s <= path.length() + kStep; s += kStep) {
    const float k = path.curvatureAt(s);
    bendSpeeds_.push_back(k < 1e-4f
                              ? limits_.topSpeed
                              : std::min(limits_.topSpeed, std::sqrt(limits_.lateralGrip / k)));
  }
}

// Each slower bend allows the speed from which braking still reaches it, and the lowest wins: a 12
// m/s bend 20 m ahead allows sqrt(144 + 220), about 19 m/s.
float SpeedPlanner::targetSpeed(float along, float speed) const {
  float target = limits_.topSpeed;
  const float reach = speed * speed / (2.f * limits_.braking) + 25.f;
  const auto first = static_cast<std::ptrdiff_t>(std::max(0.f, along) / kStep);
  const auto steps = static_cast<std::ptrdiff_t>(reach / kStep) + 1;
  const auto count = static_cast<std::ptrdiff_t>(bendSpeeds_.size());
  for (std::ptrdiff_t i = first; i < std::min(count, first + steps); ++i) {
    const float bend = bendSpeeds_[static_cast<std::size_t>(i)];
    if (bend >= limits_.topSpeed) continue;
    const float ahead = std::max(0.f, static_cast<float>(i) * kStep - along);
    target = std::min(target, std::sqrt(bend * bend + 2.f * limits_.braking * ahead));
  }
  return target;
}

// Full throttle comes at 1.7 m/s too slow, full brake at 2.5 m/s too fast.
float SpeedPlanner::pedal(float target, float speed) {
  const float error = target - speed;
  if (error >= 0.f) return std::clamp(0.15f + 0.5f * error, 0.f, 1.f);
  // A little too fast: lift off; more: brake in proportion.
  if (error > -1.f) return 0.f;
  return std::clamp(0.4f * error, -1.f, 0.f);
}

}  // namespace autopilot
