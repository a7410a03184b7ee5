#include "autopilot/driver.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/ui.h"
#include "run_state/game_scene_port.h"
#include "run_state/run_state.h"

namespace autopilot {

namespace {

constexpr float kTurningRound = 0.9f;  // radians off the aim point
constexpr float kTurningSpeed = 6.f;   // m/s

GameScenePort* portOf(tr::Engine& engine) {
  tr::GameObject* m = engine.findAny("GameSceneManager");
  return m ? m->getComponent<GameScenePort>() : nullptr;
}

tr::CarInput* vehicleInput(tr::Engine& engine) {
  GameScenePort* g = portOf(engine);
  return g ? g->carInput() : nullptr;
}

SpeedLimits limitsOf(tr::Engine& engine) {
  SpeedLimits l;
  if (tr::CarInput* in = vehicleInput(engine)) {
    if (tr::CarController* c = in->target()) l.topSpeed = c->tuning.topSpeedKmh / 3.6f * 0.97f;
  }
  return l;
}

}  // namespace

Driver::Driver(tr::Engine& engine, Route route, Driving driving)
    : engine_(engine),
      route_(std::move(route)),
      driving_(driving),
      path_(route_.waypoints),
      follower_(path_),
      speeds_(path_, limitsOf(engine)),
      stops_(path_, route_.stops),
      hazards_(path_),
      input_(vehicleInput(engine)),
      okButton_(engine.findAny("OkayButton")) {}

tr::CarController* Driver::car() const {
  tr::CarInput* in = input_.get();
  return in ? in->target() : nullptr;
}

CarView Driver::view(const tr::CarController& c) const {
  CarView v;
  v.position = c.transform().position();
  v.forward = c.transform().forward();
  v.speed = c.ForwardVelocity();
  v.steerLockDeg = c.steerLock();
  v.wheelbase = c.wheelbase();
  return v;
}

bool Driver::boarded() const {
  const tr::CarController* c = car();
  const tr::Rigidbody* body = c ? c->body() : nullptr;
  GameScenePort* g = portOf(engine_);
  return g && g->passengerInCar() && body && !body->isKinematic() &&
         !runState().passengerReverseCamera;
}

void Driver::beforeFrame() {
  tr::Input& input = engine_.input();
  // The help panel's OK comes up once the camera has pulled back; a player reads, then taps it.
  if (!runState().isHelppanalshown) {
    tr::GameObject* ok = okButton_.get();
    if (ok && ok->activeInHierarchy()) engine_.eventSystem().click(*ok);
  }
  const tr::CarController* c = car();
  if (!c || !runState().isHelppanalshown) {
    input.setAxis("Horizontal", 0.f);
    input.setAxis("Vertical", 0.f);
    return;
  }
  if (driving_ == Driving::StraightFullThrottle) {
    input.setAxis("Horizontal", 0.f);
    input.setAxis("Vertical", 1.f);
    return;
  }
  // Waiting at a pickup until the passenger is in and the car is handed back.
  if (stops_.stopped() && stops_.nextKind() == StopPlace::Kind::Pickup && boarded()) stops_.leave();
  const CarView v = view(*c);
  const HazardAdvice seen =
      driving_ == Driving::FollowRouteBlind
          ? HazardAdvice{}
          : hazards_.look(engine_, c->gameObject(), follower_.progress(), v.speed);
  follower_.setLateral(seen.lateral);
  const float steer = follower_.steer(v);
  const float along = follower_.progress();
  float target = std::min(speeds_.targetSpeed(along, v.speed), stops_.speedLimit(along));
  target = std::min(target, seen.speedCap);
  // Pointing well off the route (turning round at the start, say): slowly, on full lock.
  if (std::abs(follower_.aimAngle()) > kTurningRound) target = std::min(target, kTurningSpeed);
  float pedal = SpeedPlanner::pedal(target, v.speed);
  if (auto atStop = stops_.pedal(along, v.speed)) pedal = *atStop;
  // Held by a light or by something in the way: brake to a stop and stay there.
  if (seen.hold) pedal = std::abs(v.speed) > 0.05f ? -1.f : 0.f;
  input.setAxis("Horizontal", steer);
  input.setAxis("Vertical", pedal);
}

}  // namespace autopilot
