// SPDX-License-Identifier: MIT
#pragma once
// The autopilot at the wheel: each frame, before the engine's, it looks at the car and works the
// player's controls: the steering and throttle axes, or the arrow keys as a keyboard player does,
// and the buttons a player would press.
#include <memory>
#include <optional>

#include "autopilot/hazard_watch.h"
#include "autopilot/key_hands.h"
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

// How the driver works the car: the analog axes a touch or pad player sets, or the arrow keys
// alone, deciding every tenth of a second and a quarter of a second late.
enum class Hands { Axes, Keys };

class Driver {
 public:
  Driver(tr::Engine& engine, Route route, Driving driving, Hands hands = Hands::Axes);

  // Sets this frame's inputs; call before each engine tick.
  void beforeFrame();
  // At a pickup bay: the passenger is in and the car is handed back.
  bool boarded() const;
  bool stoppedAtStop() const { return stops_.stopped(); }
  float progress() const { return follower_.progress(); }
  float offset() const { return follower_.offset(); }
  float routeLength() const { return path_.length(); }

 private:
  struct Controls {
    float steer = 0.f;  // −1 … 1
    float pedal = 0.f;  // −1 brake … 1 full throttle
  };
  tr::CarController* car() const;
  CarView view(const tr::CarController& car) const;
  // The car `seconds` on: along its path at its speed and turn rate, its speed changing at
  // `speedChange` (m/s²). A driver who reacts late judges the car as it will be.
  CarView ahead(CarView now, const tr::CarController& car, float speedChange, float seconds) const;
  Controls decide(const tr::CarController& car);
  void apply(Controls c);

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
  std::optional<KeyHands> keys_;
  float lastSpeed_ = 0.f;  // at the last decision, for the car's speed change
  bool seenSpeed_ = false;
};

}  // namespace autopilot
