#pragma once
// The autopilot at the wheel: each frame, before the engine's, it looks at the car and works the
// player's controls: the steering and throttle axes, and the buttons a player would press.
#include <memory>

#include "autopilot/hazard_watch.h"
#include "autopilot/route.h"
#include "autopilot/route_follower.h"
#include "autopilot/speed_planner.h"
#include "autopilot/stop_planner.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace autopilot {

enum class Driving {
  FollowRoute,
  // The baseline a level must beat: full throttle, hands off the wheel.
  StraightFullThrottle,
  // The route at speed, blind to lights and hazards: the player who does not react.
  FollowRouteBlind,
};

class Driver {
 public:
  Driver(tr::Engine& engine, Route route, Driving driving);

  // Sets this frame's inputs; call before each engine tick.
  void beforeFrame();
  // At a pickup bay: the passenger is in and the car is handed back.
  bool boarded() const;
  bool stoppedAtStop() const { return stops_.stopped(); }
  float progress() const { return follower_.progress(); }
  float offset() const { return follower_.offset(); }
  float routeLength() const { return path_.length(); }

 private:
  tr::CarController* car() const;
  CarView view(const tr::CarController& car) const;

  tr::Engine& engine_;
  Route route_;
  Driving driving_;
  RoutePath path_;
  RouteFollower follower_;
  SpeedPlanner speeds_;
  StopPlanner stops_;
  HazardWatch hazards_;
  tr::Ref<tr::CarInput> input_;  // the scene's vehicle input: it knows which car is driven
  tr::ObjectRef okButton_;       // the help panel's OK
};

}  // namespace autopilot
