// SPDX-License-Identifier: MIT
#pragma once
// Picks the speed to drive at: as fast as the car goes, slowed for the bends ahead so the tyres
// hold, and early enough that the brakes can make each bend.
#include <vector>

#include "autopilot/route.h"

namespace autopilot {

struct SpeedLimits {
  float topSpeed = 40.f;    // m/s, the car's
  float lateralGrip = 6.f;  // m/s² of cornering the autopilot allows itself
  float braking = 5.5f;     // m/s² of braking it plans with
};

class SpeedPlanner {
 public:
  SpeedPlanner(const RoutePath& path, SpeedLimits limits);

  // The speed wanted at `along` on the path, for the bends within braking reach.
  float targetSpeed(float along, float speed) const;
  // The throttle axis (−1 brake … 1 full throttle) that brings `speed` towards `target`.
  static float pedal(float target, float speed);

 private:
  static constexpr float kStep = 2.f;  // metres between the bend limits worked out ahead
  SpeedLimits limits_;
  std::vector<float> bendSpeeds_;  // the fastest the car takes the path at each step
};

}  // namespace autopilot
