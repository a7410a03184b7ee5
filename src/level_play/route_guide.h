#pragma once
// The way to go: an arrow floating ahead of the player's car that points along the level's
// route to a spot a little way ahead, and the distance left to the destination on the HUD.
// Hidden in free rides (no route) and once the run is over.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class RouteGuide : public tr::WithSurface<RouteGuide> {
 public:
  static constexpr const char* kType = "RouteGuide";

  std::vector<tr::Vec3> route;  // the level's waypoints, start to destination
  tr::ObjectRef arrow;          // the arrow object, moved and turned every frame
  tr::Ref<tr::Text> distanceText;
  float lookAhead = 30.f;  // metres along the route the arrow points to
  int passed = 0;          // the waypoint the car has reached

  void lateUpdate() override;
  static void describe(auto& s) {
    s.field("arrow", &RouteGuide::arrow);
    s.field("distanceText", &RouteGuide::distanceText);
    s.field("lookAhead", &RouteGuide::lookAhead);
    s.field("passed", &RouteGuide::passed);
  }

 private:
  tr::GameObject* playerCar();
  tr::ObjectRef car_;
};
