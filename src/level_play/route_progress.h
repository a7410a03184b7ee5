// SPDX-License-Identifier: MIT
#pragma once
// Where the car is along a level's route: the nearest waypoint, followed from one update to the
// next through a window round the last one, so a route that passes near itself (a hairpin's
// other leg, a crossing it drives twice) does not make it jump; a car put far from where it was
// (a revive, a restart) is found again anywhere on the route.
#include <vector>

#include "platform/math.h"

class RouteProgress {
 public:
  // The index of the waypoint nearest `at`, which is also kept for the next call.
  int follow(const std::vector<tr::Vec3>& route, tr::Vec3 at);
  int index() const { return index_; }

  // The route's level direction at waypoint `i` (toward the destination).
  static tr::Vec3 direction(const std::vector<tr::Vec3>& route, int i);
  // The point `metres` further along the route than waypoint `i`, or its end when nearer.
  static tr::Vec3 ahead(const std::vector<tr::Vec3>& route, int i, float metres);

 private:
  int index_ = 0;
  bool found_ = false;
};

// `v` without its height, at unit length; `fallback` when it has none.
tr::Vec3 levelDirection(tr::Vec3 v, tr::Vec3 fallback = {0.f, 0.f, 1.f});
