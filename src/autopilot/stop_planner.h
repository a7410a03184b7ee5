// SPDX-License-Identifier: MIT
#pragma once
// Brings the car to rest at the route's stop places (a parking or drop-off bay): a speed limit
// that lets it brake in time, a slow final approach, and the stop itself.
#include <optional>
#include <vector>

#include "autopilot/route.h"

namespace autopilot {

class StopPlanner {
 public:
  // `tolerance`: metres either side of a stop place that count as there; short of that, the car
  // creeps on and stops again.
  StopPlanner(const RoutePath& path, const std::vector<StopPlace>& stops, float tolerance = 0.3f);

  // The speed the car may have at `along` and still stop at the next stop place.
  float speedLimit(float along) const;
  // Near a stop place, the throttle axis that parks the car there; nullopt leaves the pedal to
  // the speed planner.
  std::optional<float> pedal(float along, float speed);
  // The car is at rest at a stop place, waiting for what happens there.
  bool stopped() const { return state_ == State::Stopped; }
  // Moves on to the next stop place (after a pickup, say).
  void leave();
  // The kind of the stop place the car is heading for or waiting at, if any is left.
  std::optional<StopPlace::Kind> nextKind() const;

 private:
  enum class State { Driving, Braking, Stopped };
  std::optional<float> nextStop() const;
  std::vector<float> stops_;  // along the path
  std::vector<StopPlace::Kind> kinds_;
  std::size_t next_ = 0;
  float tolerance_;
  State state_ = State::Driving;
};

}  // namespace autopilot
