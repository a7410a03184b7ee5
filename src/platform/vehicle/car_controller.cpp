#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/vehicle.h"

namespace tr {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDrivelineEfficiency = 0.85f;
constexpr float kShiftPause = 0.35f;  // seconds between gear changes
// Braked to a stop, the brake holds the car; kept pressed this long, it engages reverse.
constexpr float kReverseAfterStop = 0.6f;
}  // namespace

Rigidbody* CarController::body() const {
  return gameObject().getComponent<Rigidbody>();
}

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

void CarController::applyTuning(const CarTuning& t) {
  tuning = t;
  if (Rigidbody* rb = body()) {
    rb->mass = t.mass;
    rb->rebuild();
  }
  if (CarFuel* f = fuel.get()) {
    f->capacity = t.fuelCapacity;
    f->amount = std::min(f->amount, f->capacity);
  }
}

void CarController::start() {
  findWheels();
  if (Rigidbody* rb = body(); rb && rb->mass != tuning.mass) {
    rb->mass = tuning.mass;
    rb->rebuild();
  }
}

void CarController::findWheels() {
  wheels_.clear();
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (auto* w = o.getComponent<CarWheel>()) {
      if (!w->mounted_) {
        w->mountLocal_ = transform().inverseTransformPoint(o.transform().position());
        w->mounted_ = true;
      }
      wheels_.push_back(w);
    }
    for (const auto& ch : o.children()) walk(*ch);
  };
  walk(gameObject());
}

void CarController::measure(Rigidbody& rb, float dt) {
  Vec3 local = glm::inverse(transform().rotation()) * rb.velocity();
  forwardAcceleration_ = (local.z - forwardVelocity_) / dt;
  forwardVelocity_ = local.z;
}

void CarController::holdWrittenVelocity(Rigidbody& rb) {
  // While the measurement is paused, the car goes at the speed written: a written 0 stops it,
  // and a braking curve written step by step slows it along that curve.
  const Quat rot = transform().rotation();
  Vec3 local = glm::inverse(rot) * rb.velocity();
  local.z = forwardVelocity_;
  rb.setVelocity(rot * local);
}

void CarController::updateFreeze(Rigidbody& rb) {
  if (transform().up().y < 0.2f) return;  // flipped over: the rule waits
  const float speed = std::abs(forwardVelocity_);
  const bool want = activeCar ? freezeWhenStill && speed < 0.1f && std::abs(throttleInput) < 0.1f
                              : freezeWhenInactive && speed < 0.2f;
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

float CarController::engineTorque(float rpm) const {
  if (rpm >= tuning.maxRpm) return 0.f;
  // A broad hump: 60 % at idle, all of it at the peak, 70 % at the limiter.
  float x =
      rpm <= tuning.peakTorqueRpm
          ? (rpm - tuning.idleRpm) / std::max(1.f, tuning.peakTorqueRpm - tuning.idleRpm)
          : (rpm - tuning.peakTorqueRpm) / std::max(1.f, tuning.maxRpm - tuning.peakTorqueRpm);
  x = math::clamp01(x);
  float share = rpm <= tuning.peakTorqueRpm ? 0.6f + 0.4f * (1.f - (1.f - x) * (1.f - x))
                                            : 1.f - 0.3f * x * x;
  return tuning.maxEngineTorque * share;
}

void CarController::drive(Rigidbody& rb, float dt) {
  const Transform& t = transform();
  const Quat rot = t.rotation();
  const Vec3 up = rot * math::kUp;
  const float speed = forwardVelocity_;
  const float topSpeed = tuning.topSpeedKmh / 3.6f;

  // Steering: less lock at speed.
  const float speedShare = math::clamp01(std::abs(speed) / topSpeed);
  const float lock = math::lerp(tuning.maxSteerAngle, tuning.highSpeedSteerAngle, speedShare);
  const float wantSteer =
      std::clamp(steerInput * lock, -tuning.maxSteerAngle, tuning.maxSteerAngle);
  steerAngle_ = math::moveTowards(steerAngle_, wantSteer, tuning.steerSpeed * dt);

  // Throttle direction picks the gear: pushing against the motion brakes, then reverses.
  const float throttle = std::clamp(throttleInput, -1.f, 1.f);
  float brake = 0.f;
  float power = 0.f;
  shiftCooldown_ = std::max(0.f, shiftCooldown_ - dt);
  if (gear_ > 0) {
    if (throttle < -0.05f) {
      if (speed > 0.5f) {
        brake = -throttle;
        brakingToStop_ = true;
        heldAtStop_ = 0.f;
      } else if (brakingToStop_ && heldAtStop_ < kReverseAfterStop) {
        // Braked to a stop: held there, not rolled back. A fresh press, or this one kept a
        // moment longer, engages reverse.
        brake = -throttle;
        heldAtStop_ += dt;
      } else {
        gear_ = -1;
        brakingToStop_ = false;
      }
    } else {
      brakingToStop_ = false;
      heldAtStop_ = 0.f;
    }
  } else if (throttle > 0.05f) {
    if (speed < -0.5f) {
      brake = throttle;
    } else {
      gear_ = 1;
    }
  }
  if (brake == 0.f) power = gear_ > 0 ? std::max(throttle, 0.f) : std::max(-throttle, 0.f);

  const int gears = static_cast<int>(tuning.gearRatios.size());
  auto ratioOf = [&](int g) {
    return g < 0 ? tuning.reverseRatio
                 : tuning.gearRatios[static_cast<std::size_t>(std::clamp(g, 1, gears) - 1)];
  };
  auto rpmAt = [&](int g) {
    return std::abs(speed) / tuning.wheelRadius * ratioOf(g) * tuning.finalDrive * 60.f /
           6.2831853f;
  };
  if (gear_ > 0 && shiftCooldown_ <= 0.f) {
    if (rpmAt(gear_) > tuning.shiftUpRpm && gear_ < gears) {
      ++gear_;
      shiftCooldown_ = kShiftPause;
    } else if (rpmAt(gear_) < tuning.shiftDownRpm && gear_ > 1) {
      --gear_;
      shiftCooldown_ = kShiftPause;
    }
  }
  // Pulling away in first gear, the clutch lets the engine rev above the wheel speed.
  const float launchRevs = gear_ == 1 ? power * 600.f : 0.f;
  rpm_ = std::clamp(std::max(tuning.idleRpm, rpmAt(gear_)) + launchRevs, 0.f, tuning.maxRpm);

  const bool noFuel = fuel && fuel->empty();
  float driveForce = 0.f;
  if (engineRunning && !noFuel && power > 0.f) {
    driveForce = engineTorque(rpm_) * ratioOf(gear_) * tuning.finalDrive * kDrivelineEfficiency /
                 tuning.wheelRadius * power;
    const float limit = gear_ > 0 ? topSpeed : tuning.reverseTopSpeedKmh / 3.6f;
    // The governor fades the drive over the last 4 % below the top speed.
    driveForce *= math::clamp01((limit - std::abs(speed)) / (0.04f * limit));
    if (gear_ < 0) driveForce = -driveForce;
  }
  if (fuel && engineRunning) {
    fuel->burn((tuning.idleFuelPerSecond + tuning.fuelPerSecond * power) * dt);
  }

  int drivenCount = 0, handbrakeCount = 0;
  for (CarWheel* w : wheels_) {
    drivenCount += w->driven;
    handbrakeCount += w->handbrake;
  }
  const float n = static_cast<float>(std::max<std::size_t>(1, wheels_.size()));
  const float massShare = tuning.mass / n;
  const float handbrake = math::clamp01(handbrakeInput);
  PhysicsWorld& physics = engine().physics();
  const bool dynamic = !rb.isKinematic();

  for (CarWheel* w : wheels_) {
    const Vec3 centre = t.transformPoint(w->mountLocal_);
    const Vec3 top = centre + up * tuning.suspensionRest;
    const float reach = tuning.suspensionRest + tuning.wheelRadius;
    RayQuery q;
    q.maxDistance = reach;
    q.ignore = &gameObject();
    auto hit = physics.raycast(top, -up, q);
    w->grounded_ = hit.has_value();
    if (!hit) {
      w->compression_ = 0.f;
      w->groundTag_.clear();
      w->spin_ += speed / tuning.wheelRadius * dt * kRadToDeg;
      continue;
    }
    w->groundTag_ = hit->tag();
    const float x = reach - hit->distance;
    w->compression_ = x / tuning.suspensionRest;
    w->spin_ += speed / tuning.wheelRadius * dt * kRadToDeg;
    if (rules) rules->onWheelContact(*this, *w);
    if (!dynamic) continue;

    const Vec3 n3 = hit->normal;
    const Vec3 pointVel = rb.pointVelocity(hit->point);
    const float spring = tuning.springStiffness * x - tuning.damping * glm::dot(pointVel, up);
    const float load = std::max(0.f, spring);
    rb.addForceAtPosition(up * load, top);

    Vec3 heading = rot * (w->steers ? math::angleAxis(steerAngle_, math::kUp) * math::kForward
                                    : math::kForward);
    Vec3 f = heading - n3 * glm::dot(heading, n3);
    if (glm::length(f) < 1e-4f) continue;
    f = glm::normalize(f);
    const Vec3 s = glm::normalize(glm::cross(n3, f));
    const float vLong = glm::dot(pointVel, f);
    const float vLat = glm::dot(pointVel, s);

    float sideGrip = tuning.grip * load;
    if (w->handbrake && handbrake > 0.f)
      sideGrip *= math::lerp(1.f, tuning.handbrakeGrip, handbrake);
    // Cancel the sideways slide within a step, as far as the tyre's grip allows.
    float lateral = std::clamp(-vLat * massShare / dt * 0.3f, -sideGrip, sideGrip);

    float longitudinal = w->driven && drivenCount > 0 ? driveForce / drivenCount : 0.f;
    float brakeForce = brake * tuning.brakeForce / n;
    if (w->handbrake && handbrakeCount > 0) {
      brakeForce += handbrake * tuning.handbrakeForce / handbrakeCount;
    }
    if (brakeForce > 0.f) {
      // Brakes stop the wheel, never push it backwards.
      float stopping = std::min(brakeForce, std::abs(vLong) * massShare / dt);
      longitudinal -= std::copysign(stopping, vLong);
    }
    longitudinal -= vLong * tuning.rollingResistance / n;

    // The friction circle: grip shared between driving and cornering.
    const float limit = tuning.grip * load;
    const float total = std::sqrt(longitudinal * longitudinal + lateral * lateral);
    if (total > limit && total > 0.f) {
      longitudinal *= limit / total;
      lateral *= limit / total;
    }
    // Tyre forces act a little above the ground to keep the car from rolling over easily.
    const Vec3 at = hit->point + up * (tuning.wheelRadius * 0.6f);
    rb.addForceAtPosition(f * longitudinal + s * lateral, at);
  }

  if (dynamic) {
    const Vec3 v = rb.velocity();
    rb.addForce(-v * glm::length(v) * tuning.airDrag);
  }
}

void CarController::fixedUpdate() {
  Rigidbody* rb = body();
  if (!rb) return;
  const float dt = engine().time().fixedDeltaTime;
  if (!rules || rules->measureVelocity(*this)) {
    measure(*rb, dt);
    written_ = false;
  } else if (written_ && !rb->isKinematic()) {
    holdWrittenVelocity(*rb);
  }
  if (rules) rules->afterMeasure(*this);
  updateFreeze(*rb);
  drive(*rb, dt);
}

void CarController::lateUpdate() {
  // Wheel models follow their wheels.
  for (CarWheel* w : wheels_) {
    GameObject* v = w->visual.get();
    if (!v) continue;
    Transform& vt = v->transform();
    const float drop = w->grounded_ ? w->compression_ * tuning.suspensionRest : 0.f;
    vt.setPosition(transform().transformPoint(w->mountLocal_ + math::kUp * drop));
    Quat steer = w->steers ? math::angleAxis(steerAngle_, math::kUp) : math::identity();
    vt.setRotation(transform().rotation() * steer * math::angleAxis(w->spin_, math::kRight));
  }
  mixSounds();
}

void CarController::mixSounds() {
  AudioSource* sources[] = {engineSound.get(), idleSound.get(), idleSound2.get(), crashSound.get()};
  if (rules && !rules->soundsOn(*this)) {
    for (AudioSource* s : sources) {
      if (s && s->isPlaying()) s->stop();
    }
    return;
  }
  const float rev =
      math::clamp01((rpm_ - tuning.idleRpm) / std::max(1.f, tuning.maxRpm - tuning.idleRpm));
  const float load = math::clamp01(std::abs(throttleInput));
  if (AudioSource* e = engineSound.get()) {
    e->pitch = 0.7f + 1.3f * rev;
    e->volume = engineRunning ? 0.25f + 0.6f * load : 0.f;
    if (engineRunning && !e->isPlaying()) e->play();
  }
  AudioSource* idle = idleSound.get();
  AudioSource* idle2 = idleSound2.get();
  if (rules && rules->mixIdle(*this, idle, idle2)) return;
  for (AudioSource* s : {idle, idle2}) {
    if (!s) continue;
    s->pitch = 0.9f + 0.4f * rev;
    s->volume = engineRunning ? (1.f - load) * (1.f - rev) : 0.f;
    if (engineRunning && !s->isPlaying()) s->play();
  }
}

void CarController::onCollisionEnter(const Collision& c) {
  const float closing = std::abs(glm::dot(c.relativeVelocity, c.normal));
  if (c.impulse < crashImpulse && closing < 6.f) return;
  damage += c.impulse;
  if (rules && !rules->soundsOn(*this)) return;
  if (rules && !rules->crashSoundAllowed(*this)) return;
  if (AudioSource* s = crashSound.get()) s->play();
}

}  // namespace tr
