// SPDX-License-Identifier: MIT
#pragma once
// A level's route as the autopilot drives it: the waypoints from the start to past the goal, and
// the places on it where the car must stop.
#include <string>
#include <vector>

#include "platform/math.h"

namespace autopilot {

struct StopPlace {
  enum class Kind { Parking, DropOff, Pickup };
  Kind kind = Kind::Parking;
  tr::Vec3 centre{0.f};
};

struct Route {
  std::vector<tr::Vec3> waypoints;  // in driving order, from the start point
  std::vector<StopPlace> stops;     // in driving order
  // The level's data gives this route; false when it is only inferred from the start and the
  // goal, so its length and bends say nothing about the level's design.
  bool authored = false;
};

// The route as a polyline measured along its length, on the ground plane (height is ignored:
// the car follows the road's climbs by itself).
class RoutePath {
 public:
  explicit RoutePath(std::vector<tr::Vec3> points);

  float length() const { return along_.empty() ? 0.f : along_.back(); }
  bool empty() const { return points_.size() < 2; }
  tr::Vec3 pointAt(float s) const;
  tr::Vec3 directionAt(float s) const;  // unit, horizontal
  // The distance along the path of the point nearest to `p`, searched from `hint` onwards over
  // `window` metres, so a route that passes near itself is followed in order.
  float project(tr::Vec3 p, float hint, float window = 60.f) const;
  // How sharply the path turns around s: the heading change over the `span` metres ahead of s,
  // per metre (1 / radius).
  float curvatureAt(float s, float span = 12.f) const;

 private:
  std::size_t segmentAt(float s) const;
  std::vector<tr::Vec3> points_;
  std::vector<float> along_;
};

}  // namespace autopilot
