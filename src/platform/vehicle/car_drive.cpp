// SPDX-License-Identifier: MIT
// One fixed step of driving: steering, the gearbox, the engine, then the forces of each wheel.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle.h"

namespace tr {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDrivelineEfficiency = 0.85f;
constexpr float kShiftPause = 0.35f;  // seconds between gear changes
// Braked to a stop, the brake holds the car; kept pressed this long, it engages reverse.
constexpr float kReverseAfterStop = 0.6f;
constexpr float kJolt = 0.8f;  // m/s of suspension travel that is heard as a bump
}  // namespace

// What every wheel of the car shares in one step.
struct CarController::WheelShare {
  Quat rotation;
  Vec3 up;
  float speed;  // forward, measured at the step's start
  Pedals pedals;
  float driveForce;
  float handbrake;  // 0 … 1
  int driven;       // wheels the engine drives
  int handbraked;   // wheels the hand brake holds
  float count;      // wheels, at least one
  float massShare;  // the car's mass over the wheels
  bool dynamic;     // a kinematic body takes no forces
};

void CarController::drive(Rigidbody& rb, float dt) {
  steer(dt);
  shiftCooldown_ = std::max(0.f, shiftCooldown_ - dt);
  const Pedals pedals = selectDirection(std::clamp(throttleInput, -1.f, 1.f), dt);
  lastBrake_ = pedals.brake;
  shiftGears();
  const float driveForce = engineDrive(pedals.power, dt);
  applyWheelForces(rb, pedals, driveForce, dt);
  if (!rb.isKinematic()) {
    const Vec3 v = rb.velocity();
    rb.addForce(-v * glm::length(v) * tuning.airDrag);
    holdRoll(rb);
  }
}

float CarController::steerLock(float speed) const {
  // Less lock at speed, and never more than the cornering the car is meant to hold: on an arc of
  // wheel angle d a car turns at radius wheelbase / tan d, asking v² tan d / wheelbase of its
  // tyres.
  const float v = std::abs(speed);
  const float topSpeed = tuning.topSpeedKmh / 3.6f;
  const float speedShare = math::clamp01(v / topSpeed);
  const float lock = math::lerp(tuning.maxSteerAngle, tuning.highSpeedSteerAngle, speedShare);
  if (v < 1.f) return lock;
  const float held = std::atan(tuning.maxLateralAccel * wheelbase_ / (v * v)) * kRadToDeg;
  return std::min(lock, held);
}

void CarController::steer(float dt) {
  const float lock = steerLock(forwardVelocity_);
  const float wantSteer =
      std::clamp(steerInput * lock, -tuning.maxSteerAngle, tuning.maxSteerAngle);
  steerAngle_ = math::moveTowards(steerAngle_, wantSteer, tuning.steerSpeed * dt);
}

// Gearbox

CarController::Pedals CarController::selectDirection(float throttle, float dt) {
  // Throttle direction picks the gear: pushing against the motion brakes, then reverses.
  const float speed = forwardVelocity_;
  Pedals p;
  if (gear_ > 0) {
    if (throttle < -0.05f) {
      if (speed > 0.5f) {
        p.brake = -throttle;
        brakingToStop_ = true;
        heldAtStop_ = 0.f;
      } else if (brakingToStop_ && heldAtStop_ < kReverseAfterStop) {
        // Braked to a stop: held there, not rolled back. A fresh press, or this one kept a
        // moment longer, engages reverse.
        p.brake = -throttle;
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
      p.brake = throttle;
    } else {
      gear_ = 1;
    }
  }
  if (p.brake == 0.f) p.power = gear_ > 0 ? std::max(throttle, 0.f) : std::max(-throttle, 0.f);
  return p;
}

float CarController::gearRatio(int gear) const {
  const int gears = static_cast<int>(tuning.gearRatios.size());
  return gear < 0 ? tuning.reverseRatio
                  : tuning.gearRatios[static_cast<std::size_t>(std::clamp(gear, 1, gears) - 1)];
}

float CarController::wheelRpm(int gear) const {
  return std::abs(forwardVelocity_) / tuning.wheelRadius * gearRatio(gear) * tuning.finalDrive *
         60.f / 6.2831853f;
}

void CarController::shiftGears() {
  const int gears = static_cast<int>(tuning.gearRatios.size());
  if (gear_ <= 0 || shiftCooldown_ > 0.f) return;
  if (wheelRpm(gear_) > tuning.shiftUpRpm && gear_ < gears) {
    ++gear_;
    shiftCooldown_ = kShiftPause;
  } else if (wheelRpm(gear_) < tuning.shiftDownRpm && gear_ > 1) {
    --gear_;
    shiftCooldown_ = kShiftPause;
  }
}

// Engine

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

float CarController::engineDrive(float power, float dt) {
  // Pulling away in first gear, the clutch lets the engine rev above the wheel speed.
  const float launchRevs = gear_ == 1 ? power * 600.f : 0.f;
  rpm_ = std::clamp(std::max(tuning.idleRpm, wheelRpm(gear_)) + launchRevs, 0.f, tuning.maxRpm);

  const bool noFuel = fuel && fuel->empty();
  float driveForce = 0.f;
  if (engineRunning && !noFuel && power > 0.f) {
    driveForce = engineTorque(rpm_) * gearRatio(gear_) * tuning.finalDrive * kDrivelineEfficiency /
                 tuning.wheelRadius * power;
    const float limit = gear_ > 0 ? tuning.topSpeedKmh / 3.6f : tuning.reverseTopSpeedKmh / 3.6f;
    // The governor fades the drive over the last 4 % below the top speed.
    driveForce *= math::clamp01((limit - std::abs(forwardVelocity_)) / (0.04f * limit));
    if (gear_ < 0) driveForce = -driveForce;
  }
  if (fuel && engineRunning) {
    fuel->burn((tuning.idleFuelPerSecond + tuning.fuelPerSecond * power) * dt);
  }
  return driveForce;
}

// Wheels

void CarController::applyWheelForces(Rigidbody& rb, const Pedals& pedals, float driveForce,
                                     float dt) {
  WheelShare share{.rotation = transform().rotation(),
                   .up = transform().rotation() * math::kUp,
                   .speed = forwardVelocity_,
                   .pedals = pedals,
                   .driveForce = driveForce,
                   .handbrake = math::clamp01(handbrakeInput),
                   .driven = 0,
                   .handbraked = 0,
                   .count = static_cast<float>(std::max<std::size_t>(1, wheels_.size())),
                   .massShare = 0.f,
                   .dynamic = !rb.isKinematic()};
  share.massShare = tuning.mass / share.count;
  for (CarWheel* w : wheels_) {
    share.driven += w->driven;
    share.handbraked += w->handbrake;
  }
  for (CarWheel* w : wheels_) applyWheel(rb, *w, share, dt);
}

void CarController::applyWheel(Rigidbody& rb, CarWheel& w, const WheelShare& share, float dt) {
  const std::optional<RaycastHit> hit = groundWheel(w, share, dt);
  if (!hit || !share.dynamic) return;
  const Vec3 pointVel = rb.pointVelocity(hit->point);
  // The spring and damper hold the car up; what they carry is the tyre's load.
  const float x = tuning.suspensionRest + tuning.wheelRadius - hit->distance;
  const float spring = tuning.springStiffness * x - tuning.damping * glm::dot(pointVel, share.up);
  const float load = std::max(0.f, spring);
  rb.addForceAtPosition(share.up * load, wheelTop(w, share));
  applyTyre(rb, w, share, *hit, pointVel, load, dt);
}

Vec3 CarController::wheelTop(const CarWheel& w, const WheelShare& share) const {
  return transform().transformPoint(w.mountLocal_) + share.up * tuning.suspensionRest;
}

std::optional<RaycastHit> CarController::groundWheel(CarWheel& w, const WheelShare& share,
                                                     float dt) {
  RayQuery q;
  q.maxDistance = tuning.suspensionRest + tuning.wheelRadius;
  q.ignore = &gameObject();
  auto hit = engine().physics().raycast(wheelTop(w, share), -share.up, q);
  const bool wasGrounded = w.grounded_;
  const float before = w.compression_;
  w.grounded_ = hit.has_value();
  w.spin_ += share.speed / tuning.wheelRadius * dt * kRadToDeg;
  if (!hit) {
    w.compression_ = 0.f;
    w.slip_ = 0.f;
    w.groundTag_.clear();
    return hit;
  }
  w.groundTag_ = hit->tag();
  w.contactPoint_ = hit->point;
  w.contactNormal_ = hit->normal;
  w.compression_ = (q.maxDistance - hit->distance) / tuning.suspensionRest;
  w.surface_ = rules                  ? rules->surfaceUnder(*this, *hit)
               : hit->tag() == "Road" ? Ground::Asphalt
                                      : Ground::Grass;
  // A kerb, a pothole or a landing: the suspension jolted faster than the road's ripple does.
  const float jolt = (w.compression_ - (wasGrounded ? before : 0.f)) * tuning.suspensionRest / dt;
  if (jolt > kJolt) bump_ = std::max(bump_, math::clamp01((jolt - kJolt) / 3.f));
  if (rules) rules->onWheelContact(*this, w);
  return hit;
}

void CarController::applyTyre(Rigidbody& rb, CarWheel& w, const WheelShare& share,
                              const RaycastHit& hit, Vec3 pointVel, float load, float dt) {
  const Vec3 n3 = hit.normal;
  Vec3 heading =
      share.rotation *
      (w.steers ? math::angleAxis(steerAngle_, math::kUp) * math::kForward : math::kForward);
  Vec3 f = heading - n3 * glm::dot(heading, n3);
  if (glm::length(f) < 1e-4f) return;
  f = glm::normalize(f);
  const Vec3 s = glm::normalize(glm::cross(n3, f));
  const float vLong = glm::dot(pointVel, f);
  const float vLat = glm::dot(pointVel, s);

  float sideGrip = tuning.grip * load;
  if (w.handbrake && share.handbrake > 0.f)
    sideGrip *= math::lerp(1.f, tuning.handbrakeGrip, share.handbrake);
  // Cancel the sideways slide within a step, as far as the tyre's grip allows.
  float lateral = std::clamp(-vLat * share.massShare / dt * 0.3f, -sideGrip, sideGrip);

  const float n = share.count;
  float longitudinal = w.driven && share.driven > 0 ? share.driveForce / share.driven : 0.f;
  float brakeForce = share.pedals.brake * tuning.brakeForce / n;
  if (w.handbrake && share.handbraked > 0) {
    brakeForce += share.handbrake * tuning.handbrakeForce / share.handbraked;
  }
  if (brakeForce > 0.f) {
    // Brakes stop the wheel, never push it backwards.
    float stopping = std::min(brakeForce, std::abs(vLong) * share.massShare / dt);
    longitudinal -= std::copysign(stopping, vLong);
  }
  longitudinal -= vLong * tuning.rollingResistance / n;

  // The friction circle: grip shared between driving and cornering.
  const float limit = tuning.grip * load;
  const float total = std::sqrt(longitudinal * longitudinal + lateral * lateral);
  // Past its grip the tyre slides: across, and along too while braked or spun by the engine.
  if (total > limit && limit > 0.f) {
    const float along = brakeForce > 0.f ? std::abs(vLong) : 0.f;
    const float spin = w.driven && share.driveForce != 0.f ? 3.f * (total - limit) / limit : 0.f;
    w.slip_ = std::min(20.f, std::sqrt(vLat * vLat + along * along) + spin);
  } else {
    // Within the grip only a little creeps across; with the hand brake holding a wheel whose
    // grip it has taken, the tyre slides as fast as it goes sideways.
    w.slip_ = (sideGrip < limit ? 1.f : 0.25f) * std::abs(vLat);
  }
  if (total > limit && total > 0.f) {
    longitudinal *= limit / total;
    lateral *= limit / total;
  }
  // Tyre forces act a little above the ground to keep the car from rolling over easily.
  const Vec3 at = hit.point + share.up * (tuning.wheelRadius * 0.6f);
  rb.addForceAtPosition(f * longitudinal + s * lateral, at);
}

}  // namespace tr
