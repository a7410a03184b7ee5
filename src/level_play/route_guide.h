// SPDX-License-Identifier: MIT
#pragma once
// The distance left to the destination along the level's route, on the HUD under the clock.
// Empty in free rides (no route) and once the run is over.
#include <vector>

#include "level_play/route_progress.h"
#include "platform/engine.h"
#include "platform/ui.h"

class RouteGuide : public tr::WithSurface<RouteGuide> {
 public:
  static constexpr const char* kType = "RouteGuide";

  std::vector<tr::Vec3> route;  // the level's waypoints, start to destination
  tr::Ref<tr::Text> distanceText;
  int passed = 0;  // the waypoint nearest the car

  void lateUpdate() override;
  static void describe(auto& s) {
    s.field("distanceText", &RouteGuide::distanceText);
    s.field("passed", &RouteGuide::passed);
  }

 private:
  tr::GameObject* playerCar();
  tr::ObjectRef car_;
  RouteProgress progress_;
};
