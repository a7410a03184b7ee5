// SPDX-License-Identifier: MIT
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
// A keyboard player stops within about half a metre of the mark; closer calls for taps that,
// a quarter of a second late, overshoot more often than not.
constexpr float kKeysStopTolerance = 0.5f;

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
    // Dividing by 3.6 turns km/h into m/s, and the 3 % margin keeps the target below top speed:
    // 100 km/h gives about 26.9 m/s.
    if (tr::CarController* c = in->target()) l.topSpeed = c->tuning.topSpeedKmh / 3.6f * 0.97f;
  }
  return l;
}

}  // namespace

Driver::Driver(tr::Engine& engine, Route route, Driving driving, Hands hands)
    : engine_(engine),
      route_(std::move(route)),
      driving_(driving),
      path_(route_.waypoints),
      follower_(path_),
      speeds_(path_, limitsOf(engine)),
      stops_(path_, route_.stops, hands == Hands::Keys ? kKeysStopTolerance : 0.3f),
      hazards_(path_),
      input_(vehicleInput(engine)),
      okButton_(engine.findAny("OkayButton")) {
  if (hands == Hands::Keys) keys_.emplace(engine);
}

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

CarView Driver::ahead(CarView v, const tr::CarController& c, float speedChange,
                      float seconds) const {
  const tr::Rigidbody* body = c.body();
  if (!body) return v;
  v.position += body->velocity() * seconds;
  const float turn = body->angularVelocity().y * seconds * 57.29578f;
  v.forward = tr::math::angleAxis(turn, tr::math::kUp) * v.forward;
  const float later = v.speed + std::clamp(speedChange, -12.f, 12.f) * seconds;
  // A car slowing to a stop stops; it does not run on backwards.
  v.speed = v.speed * later <= 0.f ? 0.f : later;
  return v;
}

void Driver::apply(Controls c) {
  if (keys_) {
    keys_->decide(c.steer, c.pedal);
    keys_->press();
    return;
  }
  engine_.input().setAxis("Horizontal", c.steer);
  engine_.input().setAxis("Vertical", c.pedal);
}

void Driver::beforeFrame() {
  // The help panel's OK comes up once the camera has pulled back; a player reads, then taps it.
  if (!runState().isHelppanalshown) {
    tr::GameObject* ok = okButton_.get();
    if (ok && ok->activeInHierarchy()) engine_.eventSystem().click(*ok);
  }
  const tr::CarController* c = car();
  if (!c || !runState().isHelppanalshown) {
    if (keys_) {
      keys_->letGo();
    } else {
      apply({});
    }
    return;
  }
  // A keyboard player decides only so often; between decisions the keys stay as they are.
  if (keys_ && !keys_->due()) {
    keys_->press();
    return;
  }
  apply(decide(*c));
}

Driver::Controls Driver::decide(const tr::CarController& c) {
  if (driving_ == Driving::StraightFullThrottle) return {0.f, 1.f};
  // Waiting at a pickup until the passenger is in and the car is handed back.
  if (stops_.stopped() && stops_.nextKind() == StopPlace::Kind::Pickup && boarded()) stops_.leave();
  const CarView now = view(c);
  CarView v = now, forPedal = now;
  if (keys_) {
    // Decisions act late: the driver judges the car as it will be by then, and for the pedals
    // a moment later still, as a pedal key takes a while to press fully.
    const float change = seenSpeed_ ? (now.speed - lastSpeed_) / KeyHands::kDecideEvery : 0.f;
    lastSpeed_ = now.speed;
    seenSpeed_ = true;
    const float pedalLag = 0.5f / std::max(1.f, engine_.input().feel().throttle.rise);
    v = ahead(now, c, change, KeyHands::kReaction);
    forPedal =
        ahead(now, c, change, KeyHands::kReaction + pedalLag + 0.5f * KeyHands::kDecideEvery);
  }
  const HazardAdvice seen =
      driving_ == Driving::FollowRouteBlind
          ? HazardAdvice{}
          : hazards_.look(engine_, c.gameObject(), follower_.progress(), now.speed);
  follower_.setLateral(seen.lateral);
  const float steer = follower_.steer(v);
  const float along =
      keys_ ? path_.project(forPedal.position, follower_.progress()) : follower_.progress();
  const float speed = forPedal.speed;
  float target = std::min(speeds_.targetSpeed(along, speed), stops_.speedLimit(along));
  target = std::min(target, seen.speedCap);
  // Pointing well off the route (turning round at the start, say): slowly, on full lock.
  if (std::abs(follower_.aimAngle()) > kTurningRound) target = std::min(target, kTurningSpeed);
  float pedal = SpeedPlanner::pedal(target, speed);
  if (auto atStop = stops_.pedal(along, speed)) pedal = *atStop;
  // Held by a light or by something in the way: brake to a stop and stay there.
  if (seen.hold) pedal = std::abs(speed) > 0.05f ? -1.f : 0.f;
  return {steer, pedal};
}

}  // namespace autopilot
