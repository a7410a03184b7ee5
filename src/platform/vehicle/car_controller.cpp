// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/vehicle.h"

namespace tr {

Rigidbody* CarController::body() const {
  return gameObject().getComponent<Rigidbody>();
}

// Only stores the speed. fixedUpdate carries it to the body in steps where the rules pause
// measuring; in a measured step the body's own speed replaces it.
bool CarController::setForwardVelocity(float v) {
  if (!std::isfinite(v)) {
    log::warn("CarController.ForwardVelocity: a value that is not finite is refused");
    return false;
  }
  forwardVelocity_ = v;
  written_ = true;
  return true;
}

Vec3 CarController::RigidBodyVelocity() const {
  Rigidbody* rb = body();
  return rb ? rb->velocity() : Vec3(0.f);
}

// The fuel amount is only ever cut to the new capacity, never topped up: 50 in a tank now holding
// 40 becomes 40, while 30 stays 30.
void CarController::applyTuning(const CarTuning& t) {
  tuning = t;
  if (Rigidbody* rb = body()) {
    rb->setMass(t.mass);
    rb->setCenterOfMass(centerOfMass());
  }
  if (CarFuel* f = fuel.get()) {
    f->capacity = t.fuelCapacity;
    f->amount = std::min(f->amount, f->capacity);
  }
}

// Wheels come first, because centerOfMass() averages their mount heights.
void CarController::start() {
  findWheels();
  Rigidbody* rb = body();
  if (!rb) return;
  if (rb->mass() != tuning.mass) rb->setMass(tuning.mass);
  if (rb->centerOfMass() != centerOfMass()) rb->setCenterOfMass(centerOfMass());
}

// With mounts at y 0.3 and a tuned height of -0.1 the result is y 0.2; with no wheels the height
// counts from the car's origin.
Vec3 CarController::centerOfMass() const {
  // Measured from the wheels' centres, wherever the car's own origin sits.
  float wheelHeight = 0.f;
  for (const CarWheel* w : wheels_) wheelHeight += w->mountLocal_.y;
  if (!wheels_.empty()) wheelHeight /= static_cast<float>(wheels_.size());
  return {0.f, wheelHeight + tuning.centerOfMassHeight, 0.f};
}

void CarController::findWheels() {
  wheels_.clear();
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (auto* w = o.getComponent<CarWheel>()) {
      // The mount is taken once, since lateUpdate may move what is drawn of the wheel; a later
      // search keeps the first value.
      if (!w->mounted_) {
        w->mountLocal_ = transform().inverseTransformPoint(o.transform().position());
        w->mounted_ = true;
      }
      wheels_.push_back(w);
    }
    for (const auto& ch : o.children()) walk(*ch);
  };
  walk(gameObject());
  if (wheels_.empty()) return;
  float front = wheels_.front()->mountLocal_.z, rear = front;
  for (const CarWheel* w : wheels_) {
    front = std::max(front, w->mountLocal_.z);
    rear = std::min(rear, w->mountLocal_.z);
  }
  // Mounts at z 1.3 and -1.2 give 2.5. A spread of half a metre or less leaves the former
  // wheelbase, which steerLock relies on.
  if (front - rear > 0.5f) wheelbase_ = front - rear;
}

void CarController::measure(Rigidbody& rb, float dt) {
  Vec3 local = glm::inverse(transform().rotation()) * rb.velocity();
  // Needs the previous step's speed, so it runs before the overwrite: from 10 to 10.2 in 0.02 s is
  // 10 m/s².
  forwardAcceleration_ = (local.z - forwardVelocity_) / dt;
  forwardVelocity_ = local.z;
}

void CarController::holdWrittenVelocity(Rigidbody& rb) {
  // While the measurement is paused, the car goes at the speed written: a written 0 stops it,
  // and a braking curve written step by step slows it along that curve.
  const Quat rot = transform().rotation();
  Vec3 local = glm::inverse(rot) * rb.velocity();
  // Sideways and vertical motion stay as the physics left them.
  local.z = forwardVelocity_;
  rb.setVelocity(rot * local);
}

void CarController::updateFreeze(Rigidbody& rb) {
  if (transform().up().y < 0.2f) return;  // flipped over: the rule waits
  const float speed = std::abs(forwardVelocity_);
  const bool want = activeCar ? freezeWhenStill && speed < 0.1f && std::abs(throttleInput) < 0.1f
                              : freezeWhenInactive && speed < 0.2f;
  // Constraints are touched only when the state changes, not on each step.
  if (want == frozen_) return;
  frozen_ = want;
  if (want) {
    if (!rules || rules->lockWhenFrozen(*this)) {
      rb.setConstraints({.positionX = true, .positionZ = true, .rotationY = true});
    }
    if (rules && rules->kinematicWhenFrozen(*this)) rb.setKinematic(true);
  } else {
    if (!rules || rules->unlockWhenReleased(*this)) rb.setConstraints({});
    rb.setKinematic(false);
  }
}

void CarController::fixedUpdate() {
  Rigidbody* rb = body();
  if (!rb) return;
  const float dt = engine().time().fixedDeltaTime;
  if (!rules || rules->measureVelocity(*this)) {
    measure(*rb, dt);
    // A write made before a measured step is spent, so a later pause holds nothing until a new one
    // arrives.
    written_ = false;
  } else if (written_ && !rb->isKinematic()) {
    holdWrittenVelocity(*rb);
  }
  if (rules) rules->afterMeasure(*this);
  // Freezing and driving both read the forward speed, so they follow the measurement.
  updateFreeze(*rb);
  drive(*rb, dt);
  settleLean(*rb, dt);
  // Saved before the flag is cleared below for the coming physics step.
  scrapedLastStep_ = scrapedThisStep_;
  // What the car had going into the physics step, for the knocks the step reports after it.
  beforeStep_ = {rb->velocity(), rb->angularVelocity()};
  knockedThisStep_ = scrapedThisStep_ = false;
}

void CarController::lateUpdate() {
  // Wheel models follow their wheels.
  for (CarWheel* w : wheels_) {
    GameObject* v = w->visual.get();
    if (!v) continue;
    Transform& vt = v->transform();
    // Compression is a share of the rest travel: 0.5 of 0.3 m lifts the model 0.15 m above its
    // mount.
    const float drop = w->grounded_ ? w->compression_ * tuning.suspensionRest : 0.f;
    vt.setPosition(transform().transformPoint(w->mountLocal_ + math::kUp * drop));
    Quat steer = w->steers ? math::angleAxis(steerAngle_, math::kUp) : math::identity();
    // Spin applies first, about the axle, and steering then turns the spinning wheel; swapped, the
    // axle would not follow the steering.
    vt.setRotation(transform().rotation() * steer * math::angleAxis(w->spin_, math::kRight));
  }
  showLean();
  // Once a frame: mixing uses up the bump gathered over the steps and ages the scrape by the
  // frame's time.
  mixSounds();
}

}  // namespace tr
