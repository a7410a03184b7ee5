// SPDX-License-Identifier: MIT
#pragma once
// The HUD's map of the way to go: a disc with the car in its middle pointing up, the roads
// round it in grey and the level's route over them as a bright line, turned with the car so
// that up is the way it faces; the goal's flag stands on it, or on its rim when the goal lies
// further off, so the map always shows which way to head. `bearing` is the direction of the
// route a little ahead, from the car's heading. Hidden in free rides and once the run is over.
#include <vector>

#include "level_play/route_progress.h"
#include "platform/engine.h"

class RouteMap : public tr::WithSurface<RouteMap> {
 public:
  static constexpr const char* kType = "RouteMap";

  std::vector<tr::Vec3> route;       // the level's waypoints, start to destination
  std::vector<tr::Vec3> roadPoints;  // the track's roads, a point every few metres
  tr::ObjectRef gameSceneManagerObj;
  tr::ObjectRef panel;                   // the map, shown and hidden whole
  std::vector<tr::ObjectRef> roadDots;   // the dots the roads are drawn with
  std::vector<tr::ObjectRef> routeDots;  // and the route
  tr::ObjectRef goal;
  float radius = 110.f;      // of the disc the dots keep inside, in canvas units
  float metres = 160.f;      // what that radius spans on the ground
  float routeSpacing = 6.f;  // metres between the route's dots
  float behind = 24.f;       // metres of route drawn behind the car
  float lookAhead = 40.f;    // metres ahead of the car the bearing looks to

  float bearing() const { return bearing_; }  // degrees, positive to the right, 0 dead ahead
  void lateUpdate() override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &RouteMap::gameSceneManagerObj);
    s.field("panel", &RouteMap::panel);
    s.field("goal", &RouteMap::goal);
    s.field("radius", &RouteMap::radius);
    s.field("metres", &RouteMap::metres);
    s.field("lookAhead", &RouteMap::lookAhead);
    s.property("bearing", &RouteMap::bearing_);
  }

 private:
  struct Frame;
  void drawRoads(const Frame& f);
  void drawRoute(const Frame& f, int from);
  void placeGoal(const Frame& f);
  RouteProgress progress_;
  std::vector<float> along_;  // metres along the route of each waypoint
  float bearing_ = 0.f;
};
