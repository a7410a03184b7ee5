// SPDX-License-Identifier: MIT
#include "content/route_turns.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
// A stretch of road curves when it swings more than this a metre: tighter than a 230 m radius.
constexpr float kCurvingDegreesPerMetre = 0.25f;

// Heading in degrees about the vertical axis: 0 along +z, 90 along +x, so a growing heading means
// a turn to the right.
float yawDegrees(tr::Vec3 f) {
  return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
}

// Headings of 170 and then -170 differ by -340, which wraps to a 20 degree right swing.
float wrapped(float degrees) {
  while (degrees > 180.f) degrees -= 360.f;
  while (degrees < -180.f) degrees += 360.f;
  return degrees;
}

// Half-open, so a join on a shared waypoint counts for the step that starts there, not for both.
bool joinsBetween(const std::vector<float>& joins, float from, float to) {
  return std::any_of(joins.begin(), joins.end(),
                     [&](float j) { return j >= from - 1e-3f && j < to - 1e-3f; });
}
}  // namespace

std::vector<RouteTurn> signedTurns(const LevelContent& l) {
  std::vector<RouteTurn> out;
  const std::vector<tr::Vec3>& f = l.routeForwards;
  const std::vector<float>& m = l.routeMetres;
  if (f.size() < 2 || m.size() != f.size()) return out;
  RouteTurn turn;
  bool open = false;
  auto close = [&] {
    if (!open) return;
    open = false;
    const float needed = turn.junction ? kJunctionDegrees : kSharpBendDegrees;
    if (std::fabs(turn.degrees) >= needed) out.push_back(turn);
  };
  // Consecutive curving steps that swing the same way make one turn.
  for (std::size_t i = 0; i + 1 < f.size(); ++i) {
    const float step = wrapped(yawDegrees(f[i + 1]) - yawDegrees(f[i]));
    const bool join = joinsBetween(l.joins, m[i], m[i + 1]);
    // The floor keeps coincident waypoints from dividing by zero.
    const float metres = std::max(0.1f, m[i + 1] - m[i]);
    const bool curving =
        join ? std::fabs(step) > 1.f : std::fabs(step) / metres > kCurvingDegreesPerMetre;
    // The running sum's sign is the turn's direction. An S-bend of 60 right then 60 left gives two
    // turns instead of cancelling to 0.
    if (!curving || (open && (step > 0.f) != (turn.degrees > 0.f))) close();
    if (!curving) continue;
    if (!open) {
      turn = {m[i], m[i + 1], 0.f, false};
      open = true;
    }
    turn.degrees += step;
    turn.exit = m[i + 1];
    turn.junction = turn.junction || join;
  }
  // A turn may still be open at the last waypoint.
  close();
  return out;
}

}  // namespace content
