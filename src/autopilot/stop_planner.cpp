// SPDX-License-Identifier: MIT
#include "autopilot/stop_planner.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
constexpr float kCreep = 1.6f;     // m/s over the last metres
constexpr float kCreepFrom = 4.f;  // metres before the stop
constexpr float kStopBrake = 8.f;  // m/s² the final brake press gives, about
constexpr float kAtRest = 0.05f;   // m/s
constexpr float kApproach = 3.f;   // m/s² of braking the approach plans with
}  // namespace

StopPlanner::StopPlanner(const RoutePath& path, const std::vector<StopPlace>& stops,
                         float tolerance)
    : tolerance_(tolerance) {
  float hint = 0.f;
  for (const StopPlace& s : stops) {
    hint = path.project(s.centre, hint, path.length());
    stops_.push_back(hint);
    kinds_.push_back(s.kind);
  }
}

std::optional<float> StopPlanner::nextStop() const {
  if (next_ >= stops_.size()) return std::nullopt;
  return stops_[next_];
}

float StopPlanner::speedLimit(float along) const {
  auto stop = nextStop();
  if (!stop) return 1e9f;
  const float left = *stop - along;
  if (left <= kCreepFrom) return kCreep;
  return std::max(kCreep, std::sqrt(kCreep * kCreep + 2.f * kApproach * (left - kCreepFrom)));
}

std::optional<float> StopPlanner::pedal(float along, float speed) {
  auto stop = nextStop();
  if (!stop) return std::nullopt;
  const float left = *stop - along;
  switch (state_) {
    case State::Driving: {
      // Brake when what is left is the distance the brake needs, so the car halts on the spot.
      const float needs = speed * speed / (2.f * kStopBrake);
      if (left > needs + 0.05f && left > -tolerance_) return std::nullopt;
      state_ = State::Braking;
      [[fallthrough]];
    }
    case State::Braking:
      if (std::abs(speed) > kAtRest) return -1.f;
      state_ = State::Stopped;
      [[fallthrough]];
    case State::Stopped:
      if (std::abs(left) > tolerance_ && left > 0.f) {
        // Short of the place: creep on and try again.
        state_ = State::Driving;
        return 0.3f;
      }
      // At rest the pedals are let go, so the car settles and holds.
      return 0.f;
  }
  return std::nullopt;
}

std::optional<StopPlace::Kind> StopPlanner::nextKind() const {
  if (next_ >= kinds_.size()) return std::nullopt;
  return kinds_[next_];
}

void StopPlanner::leave() {
  if (next_ < stops_.size()) ++next_;
  state_ = State::Driving;
}

}  // namespace autopilot
