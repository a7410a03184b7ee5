#include "autopilot/speed_planner.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

float SpeedPlanner::targetSpeed(float along, float speed) const {
  float target = limits_.topSpeed;
  const float reach = speed * speed / (2.f * limits_.braking) + 25.f;
  for (float ahead = 0.f; ahead <= reach; ahead += 2.f) {
    const float k = path_.curvatureAt(along + ahead);
    if (k < 1e-4f) continue;
    const float bend = std::sqrt(limits_.lateralGrip / k);
    target = std::min(target, std::sqrt(bend * bend + 2.f * limits_.braking * ahead));
  }
  return target;
}

float SpeedPlanner::pedal(float target, float speed) {
  const float error = target - speed;
  if (error >= 0.f) return std::clamp(0.15f + 0.5f * error, 0.f, 1.f);
  // A little too fast: lift off; more: brake in proportion.
  if (error > -1.f) return 0.f;
  return std::clamp(0.4f * error, -1.f, 0.f);
}

}  // namespace autopilot
