// SPDX-License-Identifier: MIT
#pragma once
// Steers along the route: each frame it aims at a point a speed-dependent distance ahead on the
// path and turns the wheel as a driver would to reach it (pure pursuit).
#include "autopilot/route.h"

namespace autopilot {

// What the autopilot sees of the car, as a driver would: where it is, where it points, how
// fast it goes and how far its wheels turn at this speed.
struct CarView {
  tr::Vec3 position{0.f};
  tr::Vec3 forward{0.f, 0.f, 1.f};
  float speed = 0.f;          // m/s along the car, negative in reverse
  float steerLockDeg = 34.f;  // the wheels' angle at full steering, at this speed
  float wheelbase = 2.65f;
};

class RouteFollower {
 public:
  explicit RouteFollower(const RoutePath& path) : path_(path) {}

  // The steering axis for this frame (−1 left … 1 right); moves the progress on.
  float steer(const CarView& car);
  float progress() const { return along_; }
  // How far the car is from the path, sideways.
  float offset() const { return offset_; }
  // The angle from the car's heading to its aim point, radians (positive to the right).
  float aimAngle() const { return aimAngle_; }
  // Drives this many metres to the right of the path (negative: left), round something, say.
  void setLateral(float metres) { lateral_ = metres; }

 private:
  const RoutePath& path_;
  float along_ = 0.f;
  float offset_ = 0.f;
  float aimAngle_ = 0.f;
  float lateral_ = 0.f;
};

}  // namespace autopilot
