// SPDX-License-Identifier: MIT
#pragma once
// "TURN BACK", on every environment: the notice comes up once the car has been driven against
// the level's route for `delay` seconds, and goes as soon as the car faces along the route
// again. A stop keeps it up (the car still faces the wrong way); backing up while facing along
// the route (out of a bay, away from a wall) is not driving against it. Timed levels only, from
// the countdown's start until the run is over.
#include <vector>

#include "level_play/route_progress.h"
#include "platform/engine.h"

class TurnBackWatch : public tr::WithSurface<TurnBackWatch> {
 public:
  static constexpr const char* kType = "TurnBackWatch";

  std::vector<tr::Vec3> route;  // the level's waypoints, start to destination
  tr::ObjectRef gameSceneManagerObj;
  tr::ObjectRef notice;
  float delay = 2.f;
  float minSpeed = 1.5f;  // metres a second back along the route that count as driving it
  float against = 0.f;    // seconds driven against the route since the car last faced along it

  void fixedUpdate() override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &TurnBackWatch::gameSceneManagerObj);
    s.field("notice", &TurnBackWatch::notice);
    s.field("delay", &TurnBackWatch::delay);
    s.field("minSpeed", &TurnBackWatch::minSpeed);
    s.field("against", &TurnBackWatch::against);
  }

 private:
  void show(bool on);
  RouteProgress progress_;
  tr::Vec3 last_{0.f};
  bool hasLast_ = false;
};
