// SPDX-License-Identifier: MIT
#include "track/car_recovery.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

namespace {

tr::Vec3 flat(tr::Vec3 v) {
  return {v.x, 0.f, v.z};
}

// A level heading from `v`, or `fallback` when it has none.
tr::Vec3 level(tr::Vec3 v, tr::Vec3 fallback) {
  const tr::Vec3 f = flat(v);
  return glm::length(f) > 1e-4f ? glm::normalize(f) : fallback;
}

}  // namespace

void CarRecovery::start() {
  metres_.assign(route.size(), 0.f);
  for (std::size_t i = 1; i < route.size(); ++i) {
    metres_[i] = metres_[i - 1] + glm::distance(route[i - 1], route[i]);
  }
  startForward = level(startForward, {0.f, 0.f, 1.f});
}

bool CarRecovery::allowed() const {
  const RunState& run = runState();
  GameScenePort* g = game();
  if (!g || !g->vehicle() || recovering()) return false;
  // Still being set up: the car settles and is held until the help panel's OK.
  if (!run.isHelppanalshown) return false;
  if (run.game_is_paused || engine().time().timeScale <= 0.f) return false;
  if (run.levelcompleted || run.progressbutton || run.istrafficCarCollide) return false;
  if (g->terminalMenuUp()) return false;
  // A passenger walking to the car: it is held where it stands for them.
  return !run.passengerReverseCamera;
}

void CarRecovery::recoverBtnAction() {
  if (allowed()) begin();
}

bool CarRecovery::askedByKey() {
  // Once a press: holding the key down does not ask again.
  const bool held = engine().input().axis("Recover") > 0.5f;
  const bool pressed = held && !keyHeld_;
  keyHeld_ = held;
  return pressed;
}

void CarRecovery::update() {
  GameScenePort* g = game();
  tr::CarController* car = g ? g->vehicle() : nullptr;
  const bool asked = askedByKey();
  if (!car) return;
  const float dt = engine().time().deltaTime;
  if (recovering()) {
    runFade(*car, dt);
    return;
  }
  follow(car->transform().position());
  if (!allowed()) {
    overFor_ = stuckFor_ = 0.f;
    return;
  }
  watch(*car, dt);
  if (asked || overFor_ >= kWaitSeconds || stuckFor_ >= kWaitSeconds) begin();
}

void CarRecovery::follow(tr::Vec3 at) {
  // Progress only moves on, a few waypoints at a time and only near the road, so a route that
  // passes near itself, or a car that left the road, does not skip ahead.
  const int n = static_cast<int>(route.size());
  for (int i = reached + 1; i < std::min(n, reached + 12); ++i) {
    if (glm::distance(at, route[static_cast<std::size_t>(i)]) < kOnRoute) reached = i;
  }
}

void CarRecovery::watch(tr::CarController& car, float dt) {
  const bool over = car.transform().up().y < kOverUp;
  overFor_ = over ? overFor_ + dt : 0.f;
  // Stuck only in a level, and only while the player is trying to go: the accelerator pushed
  // the way the gear drives. A car held by the brake after a revive, or pinned in place, is not.
  const tr::Rigidbody* rb = car.body();
  const bool pushing = car.gear() > 0 ? car.throttleInput > 0.1f : car.throttleInput < -0.1f;
  const bool stuck = runState().mode == 2 && rb && !rb->isKinematic() && !runState().brake &&
                     pushing && !over && glm::length(rb->velocity()) * 3.6f < kStuckKmh;
  stuckFor_ = stuck ? stuckFor_ + dt : 0.f;
}

void CarRecovery::begin() {
  phase_ = Phase::Darkening;
  phaseTime_ = 0.f;
  overFor_ = stuckFor_ = 0.f;
  showFade(0.f);
}

void CarRecovery::runFade(tr::CarController& car, float dt) {
  // A run that ends under the fade ends as it is: nothing is moved.
  if (runState().progressbutton || runState().levelcompleted) {
    endFade();
    return;
  }
  phaseTime_ += dt;
  const float share = std::min(1.f, phaseTime_ / kFadeSeconds);
  if (phase_ == Phase::Darkening) {
    showFade(share);
    if (share < 1.f) return;
    putBack(car);
    phase_ = Phase::Brightening;
    phaseTime_ = 0.f;
    return;
  }
  showFade(1.f - share);
  if (share >= 1.f) endFade();
}

void CarRecovery::endFade() {
  phase_ = Phase::Idle;
  if (tr::Image* f = fade.get()) f->gameObject().setActive(false);
}

void CarRecovery::showFade(float alpha) {
  tr::Image* f = fade.get();
  if (!f) return;
  f->color.a = std::clamp(alpha, 0.f, 1.f);
  f->gameObject().setActive(true);
}

CarRecovery::Placement CarRecovery::onRoute(tr::Vec3 at) const {
  const Placement start{startPosition, startForward};
  if (route.size() < 2 || metres_.size() != route.size()) return start;
  // The nearest point of the route as far as the car has come, in metres along it.
  const std::size_t last = std::min(route.size() - 1, static_cast<std::size_t>(reached) + 1);
  float best = INFINITY, bestMetres = 0.f;
  for (std::size_t i = 0; i < last; ++i) {
    const tr::Vec3 a = route[i], b = route[i + 1];
    const tr::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(glm::dot(at - a, ab) / len2, 0.f, 1.f) : 0.f;
    const float d = glm::distance(at, a + ab * t);
    if (d < best) {
      best = d;
      bestMetres = metres_[i] + t * (metres_[i + 1] - metres_[i]);
    }
  }
  const float target = bestMetres - kBehind;
  if (target < 0.f) return start;
  const auto it = std::upper_bound(metres_.begin(), metres_.end(), target);
  const std::size_t b =
      std::clamp<std::size_t>(static_cast<std::size_t>(it - metres_.begin()), 1, route.size() - 1);
  const std::size_t a = b - 1;
  const float span = std::max(1e-4f, metres_[b] - metres_[a]);
  const float t = std::clamp((target - metres_[a]) / span, 0.f, 1.f);
  return {glm::mix(route[a], route[b], t), level(route[b] - route[a], startForward)};
}

void CarRecovery::putBack(tr::CarController& car) {
  tr::Rigidbody* rb = car.body();
  if (!rb) return;
  Placement p;
  if (runState().mode == 2) {
    p = onRoute(car.transform().position());
  } else {
    // Where it lies, on its wheels, facing the way it was going.
    const tr::Transform& t = car.transform();
    p = {t.position(), level(t.forward(), level(-t.up(), {0.f, 0.f, 1.f}))};
  }
  rb->setKinematic(true);
  rb->teleport(p.position + tr::math::kUp * kLift, tr::math::lookRotation(p.forward));
  rb->setKinematic(false);
  ++putBacks;
}
