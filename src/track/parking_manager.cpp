// SPDX-License-Identifier: MIT
#include "track/parking_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "track/arrival.h"

namespace {

// Two separate ways of boarding passengers live here. parkingManager picks the level's objects
// into the run state, gathers corner overlaps from trigger callbacks, and on each physics step
// moves the boarding on once all four corners are covered and the car stands still. Its routines
// handle the timed parts: the camera turn, the second passenger's steps and the release of the
// car. passengerManager instead polls the game scene port in one endless routine and walks its own
// passenger according to what the port reports.
void walkAnim(const tr::Ref<tr::Animator>& a, bool on) {
  if (tr::Animator* x = a.get()) x->setBool("isWalking", on);
}

}  // namespace

void parkingManager::start() {
  RunState& run = runState();
  const LevelRules& rules = run.level;
  // One index picks from all four lists, so their children must stand in the same order.
  pickupLevelNo_ = rules.passengerSet;
  firstWalks_ = rules.firstPassenger;
  secondWalks_ = rules.secondPassenger;
  auto pick = [this](const tr::ObjectRef& list) -> tr::GameObject* {
    return list ? list->child(static_cast<std::size_t>(pickupLevelNo_)) : nullptr;
  };
  run.passengerObj = pick(passengerList);
  run.passengerSecondObj = pick(passengerSecondList);
  // A passenger the level does not use is switched off here, though it stays in the run state.
  if (tr::GameObject* p = run.passengerObj.get()) p->setActive(rules.firstPassenger);
  if (tr::GameObject* p = run.passengerSecondObj.get()) p->setActive(rules.secondPassenger);
  run.anim = run.passengerObj ? run.passengerObj->getComponent<tr::Animator>() : nullptr;
  run.anim1 =
      run.passengerSecondObj ? run.passengerSecondObj->getComponent<tr::Animator>() : nullptr;
  run.destinationObj = pick(destinationList);
  run.parkingObj = pick(parkingList);
  if (rules.passengers()) {
    if (tr::GameObject* d = run.destinationObj.get()) d->setActive(true);
    if (tr::GameObject* b = run.parkingObj.get()) b->setActive(true);
  }
}

// Returns 0 to 3 for the tags "PickupTrigger1" to "PickupTrigger4" and -1 for anything else. The
// exact length test turns away longer tags such as "PickupTrigger12".
int parkingManager::pickupCorner(const tr::GameObject& volume) {
  const std::string& tag = volume.tag();
  constexpr std::string_view prefix = "PickupTrigger";
  if (tag.size() != prefix.size() + 1 || tag.compare(0, prefix.size(), prefix) != 0) return -1;
  const char d = tag.back();
  return d >= '1' && d <= '4' ? d - '1' : -1;
}

void parkingManager::onTriggerEnter(tr::Collider& other) {
  onTriggerStay(other);
}

// Setting the flag on every stay, not just on entry, restores a corner that another of the car's
// volumes cleared by leaving while this one still touches it.
void parkingManager::onTriggerStay(tr::Collider& other) {
  if (int k = pickupCorner(other.gameObject()); k >= 0) carTrigger_[k] = true;
}

void parkingManager::onTriggerExit(tr::Collider& other) {
  if (int k = pickupCorner(other.gameObject()); k >= 0) {
    carTrigger_[k] = false;
    // Leaving a corner halts the boarding, so the first passenger must stop walking on the spot.
    walkAnim(runState().anim, false);
  }
}

// The overlaps are gathered by the contact callbacks of the step before; the boarding moves once
// a step, so the walk keeps its speed however many of the car's volumes touch the bay.
void parkingManager::fixedUpdate() {
  boardingStep();
}

void parkingManager::boardingStep() {
  for (bool in : carTrigger_) {
    if (!in) return;
  }
  RunState& run = runState();
  GameScenePort* g = game();
  tr::GameObject* first = run.passengerObj.get();
  // The first passenger's object is needed even when only the second walks, because its position
  // is tested below.
  if (!g || !first) return;
  tr::CarController* car = g->vehicle();
  if (!car) return;
  const tr::Vec3 v = car->RigidBodyVelocity();
  // Only level motion counts; vertical movement on the suspension does not hold up the boarding.
  if (v.x != 0.f || v.z != 0.f) return;
  // This runs once per component: the car is pinned and the camera routine started, and
  // isPositionMatched_ keeps later steps from starting it again.
  if (!isPositionMatched_) {
    startRoutine(PassengerPositionMatched());
    isPositionMatched_ = true;
    g->setDrivingControls(false);
    setCarKinematic(true);
  }
  // Nobody walks until PassengerPositionMatched() has set isDelay_, a second after the stop.
  if (g->passengerInCar() || g->passengerDelivered() || !isDelay_) return;
  const tr::Vec3 carAt = car->transform().position();
  // At a physics step of 0.02 s the walk advances 0.2 × 0.02 = 0.004 units.
  if (firstWalks_) {
    walkAnim(run.anim, true);
    // The bay's passengers keep facing the way they stand while they walk.
    first->transform().setPosition(tr::math::moveTowards(
        first->transform().position(), carAt, kWalkSpeed * engine().time().fixedDeltaTime));
  } else if (secondWalks_) {
    startRoutine(P2Move());
  }
  // With two passengers the first, gone into the car, keeps matching it: from then on each step
  // walks the second one.
  if (track::sameCell(first->transform().position(), carAt)) {
    first->setActive(false);
    if (secondWalks_) {
      startRoutine(P2Move());
    } else {
      g->setPassengerInCar();
      startRoutine(PassengerSit());
    }
  }
  tr::GameObject* second = run.passengerSecondObj.get();
  // The activeSelf() test lets the second passenger board once: it is hidden on arrival, and a
  // hidden one no longer matches.
  if (second && second->activeSelf() && track::sameCell(second->transform().position(), carAt)) {
    second->setActive(false);
    g->setPassengerInCar();
    startRoutine(PassengerSit());
  }
}

// isDelay_ is set last, so the walk begins only after the camera has been asked to turn.
tr::Routine parkingManager::PassengerPositionMatched() {
  co_await tr::wait_seconds(kLookBackDelay);
  runState().passengerReverseCamera = true;
  if (GameScenePort* g = game()) g->reverseCamera();
  isDelay_ = true;
}

// Each start moves the second passenger by a single frame's step and ends; the walk goes on
// because boardingStep() starts the routine again. The objects are looked up after the wait, since
// the passenger may have been hidden in between.
tr::Routine parkingManager::P2Move() {
  walkAnim(runState().anim1, true);
  co_await tr::next_frame();
  GameScenePort* g = game();
  tr::GameObject* second = runState().passengerSecondObj.get();
  tr::CarController* car = g ? g->vehicle() : nullptr;
  if (!second || !car || !second->activeSelf()) co_return;
  second->transform().setPosition(tr::math::moveTowards(second->transform().position(),
                                                        car->transform().position(),
                                                        kWalkSpeed * engine().time().deltaTime));
}

// Leaves the boarding view after a short wait, then lets physics move the car again. The body is
// released last, so the car stays pinned until the view has been handed back.
tr::Routine parkingManager::PassengerSit() {
  co_await tr::wait_seconds(kSitDelay);
  if (GameScenePort* g = game()) {
    g->backCamera();
    g->GettingDefaults();
    g->showThrottleSetup();
  }
  runState().passengerReverseCamera = false;
  setCarKinematic(false);
}

void parkingManager::setCarKinematic(bool kinematic) {
  GameScenePort* g = game();
  tr::CarController* car = g ? g->vehicle() : nullptr;
  if (tr::Rigidbody* rb = car ? car->body() : nullptr) rb->setKinematic(kinematic);
}

void passengerManager::start() {
  if (game()) invoke(&passengerManager::startPassenger, kStartDelay);
}

void passengerManager::startPassenger() {
  startRoutine(DoCheck());
}

void passengerManager::walkToward(tr::GameObject& passenger, tr::Vec3 target) {
  const float dt = engine().time().deltaTime;
  tr::Transform& t = passenger.transform();
  t.setPosition(tr::math::moveTowards(t.position(), target, dt));
  // Turn toward the target by at most one radian a second, then look along the new heading.
  const tr::Vec3 to = target - t.position();
  // On arrival there is no direction left, and normalizing a zero vector would give an invalid
  // heading.
  if (glm::length(to) < 1e-5f) return;
  const tr::Vec3 f = t.forward();
  const tr::Vec3 want = glm::normalize(to);
  // Rounding can push the dot product just past 1, where acos has no result.
  const float angle = std::acos(std::clamp(glm::dot(f, want), -1.f, 1.f));
  tr::Vec3 heading = want;
  // With 0.5 radians to turn and 0.02 allowed, the heading moves 0.04 of the way; a smaller angle
  // is taken whole.
  if (angle > dt && angle > 1e-5f) heading = tr::math::slerp(f, want, dt / angle);
  if (glm::length(heading) > 1e-5f) t.setRotation(tr::math::lookRotation(heading));
}

// The two flags choose the phase on every pass: walk to the car, ride along, or walk to the
// destination. Objects are fetched anew each time, so a missing one just skips the pass.
tr::Routine passengerManager::DoCheck() {
  while (true) {
    GameScenePort* g = game();
    tr::GameObject* p = passengerObj.get();
    tr::GameObject* car = g ? g->playerCar() : nullptr;
    if (g && p && car) {
      const tr::Vec3 carAt = car->transform().position();
      const bool in = g->passengerInCar(), delivered = g->passengerDelivered();
      if (!in && !delivered) {
        p->setActive(true);
        walkToward(*p, carAt);
        if (track::sameCell(p->transform().position(), carAt)) {
          p->setActive(false);
          g->setPassengerInCar();
        }
      } else if (in && !delivered) {
        p->transform().setPosition(carAt);  // rides along, hidden
      } else if (in && delivered) {
        if (tr::GameObject* d = destinationObj.get()) {
          p->setActive(true);
          walkToward(*p, d->transform().position());
        }
      }
    }
    co_await tr::wait_seconds(0.01);
  }
}
