// SPDX-License-Identifier: MIT
#include "level_play/route_progress.h"

#include <algorithm>

namespace {
// With the last match at waypoint 20, the window runs from 12 to 36, cut short at the route's
// ends.
constexpr int kBack = 8;       // waypoints looked at behind the last one
constexpr int kOn = 16;        // and ahead of it
constexpr float kLost = 30.f;  // metres from the window that mean the car was put elsewhere

// Both ends are included and must be valid indices; on a tie the earlier waypoint wins.
int nearestIn(const std::vector<tr::Vec3>& route, tr::Vec3 at, int from, int to, float* best) {
  int found = from;
  *best = glm::distance(at, route[static_cast<std::size_t>(from)]);
  for (int i = from + 1; i <= to; ++i) {
    const float d = glm::distance(at, route[static_cast<std::size_t>(i)]);
    if (d < *best) {
      *best = d;
      found = i;
    }
  }
  return found;
}
}  // namespace

tr::Vec3 levelDirection(tr::Vec3 v, tr::Vec3 fallback) {
  v.y = 0.f;
  // A nearly vertical or zero vector has no usable level length, and normalizing it would divide
  // by almost nothing.
  return glm::length(v) > 1e-5f ? glm::normalize(v) : fallback;
}

int RouteProgress::follow(const std::vector<tr::Vec3>& route, tr::Vec3 at) {
  if (route.empty()) return 0;
  const int last = static_cast<int>(route.size()) - 1;
  float distance = 0.f;
  if (found_) {
    const int near =
        nearestIn(route, at, std::max(0, index_ - kBack), std::min(last, index_ + kOn), &distance);
    // Beyond this distance the window's result is dropped and the whole route is searched, as on
    // the first call.
    if (distance <= kLost) {
      index_ = near;
      return index_;
    }
  }
  index_ = nearestIn(route, at, 0, last, &distance);
  found_ = true;
  return index_;
}

tr::Vec3 RouteProgress::direction(const std::vector<tr::Vec3>& route, int i) {
  const int n = static_cast<int>(route.size());
  if (n < 2) return {0.f, 0.f, 1.f};
  // The last waypoint has no leg after it, so it takes the direction of the leg before: of five
  // waypoints, index 4 uses leg 3 to 4.
  const int a = std::clamp(i, 0, n - 2);
  return levelDirection(route[static_cast<std::size_t>(a + 1)] -
                        route[static_cast<std::size_t>(a)]);
}

tr::Vec3 RouteProgress::ahead(const std::vector<tr::Vec3>& route, int i, float metres) {
  if (route.empty()) return tr::Vec3(0.f);
  const int n = static_cast<int>(route.size());
  int k = std::clamp(i, 0, n - 1);
  while (k + 1 < n) {
    const tr::Vec3 a = route[static_cast<std::size_t>(k)],
                   b = route[static_cast<std::size_t>(k + 1)];
    const float step = glm::distance(a, b);
    // Asking for 40 m over legs of 30 m and 20 m leaves 10 m for the second, so the point lies
    // halfway along it. The floor on step avoids dividing by zero when two waypoints coincide.
    if (step >= metres) return a + (b - a) * (metres / std::max(step, 1e-6f));
    metres -= step;
    ++k;
  }
  return route.back();
}
