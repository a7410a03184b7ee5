// SPDX-License-Identifier: MIT
#pragma once
// The vehicle package: a raycast-wheel car on the physics facility (engine torque curve,
// automatic gears with reverse by the throttle direction, brakes, hand brake, speed-sensitive
// steering, suspension, tyre grip with lateral slip), its fuel, its input component and its chase
// camera. The game adds rules through VehicleRules and CameraRules.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/drawn_poses.h"
#include "platform/engine/object_ref.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace tr {

class CarController;
class CarWheel;

// What a wheel rolls on, as the car hears it.
enum class Ground { Asphalt, Grass, Gravel, Deck, Kerb };
inline constexpr std::size_t kGroundKinds = 5;

// One car's handling, read from assets/cars/carN.json.
struct CarTuning {
  std::string name = "Hatchback";
  float mass = 1150.f;            // kg
  float maxEngineTorque = 260.f;  // N·m at the peak of the curve
  float peakTorqueRpm = 3800.f;
  float idleRpm = 900.f;
  float maxRpm = 6500.f;
  float shiftUpRpm = 5600.f;
  float shiftDownRpm = 2400.f;
  std::vector<float> gearRatios{3.3f, 2.1f, 1.45f, 1.1f, 0.88f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.9f;
  float topSpeedKmh = 150.f;
  float reverseTopSpeedKmh = 28.f;
  float brakeForce = 11000.f;     // N, all wheels
  float handbrakeForce = 7000.f;  // N, rear wheels
  float maxSteerAngle = 34.f;     // degrees at a standstill
  float highSpeedSteerAngle = 9.f;
  // m/s² of cornering that full steering asks for at speed: the lock falls with speed so that
  // full input never asks the tyres for more side grip than they have.
  float maxLateralAccel = 8.f;
  float steerSpeed = 150.f;  // degrees per second
  float wheelRadius = 0.33f;
  float suspensionRest = 0.36f;  // m from mount to wheel centre, unloaded
  float springStiffness = 21700.f;
  float damping = 2730.f;
  float grip = 1.5f;               // tyre friction coefficient
  float handbrakeGrip = 0.55f;     // share of rear side grip left with the hand brake on
  float airDrag = 0.42f;           // N per (m/s)^2
  float rollingResistance = 14.f;  // N per m/s
  float fuelCapacity = 10.f;
  float fuelPerSecond = 0.02f;  // at full throttle
  float idleFuelPerSecond = 0.002f;
  // What keeps the car on its wheels on banks, verges and after a knock: a centre of mass low
  // between the wheels, and beyond a lean of rollLimit a torque back towards upright, with
  // damping while it leans further (nothing past 100 degrees: a car that is over stays over).
  float centerOfMassHeight = 0.1f;  // m above the wheels' centres
  float rollLimit = 35.f;           // degrees from upright; 0 switches the torque off
  float rollStiffness = 1150.f;     // N·m per degree beyond the limit
  float rollDamping = 1150.f;       // N·m per radian a second of leaning further
  EngineCharacter sound;            // how its engine sounds

  static void describe(auto& v) {
    v.field("name", &CarTuning::name);
    v.field("mass", &CarTuning::mass);
    v.field("maxEngineTorque", &CarTuning::maxEngineTorque);
    v.field("peakTorqueRpm", &CarTuning::peakTorqueRpm);
    v.field("idleRpm", &CarTuning::idleRpm);
    v.field("maxRpm", &CarTuning::maxRpm);
    v.field("shiftUpRpm", &CarTuning::shiftUpRpm);
    v.field("shiftDownRpm", &CarTuning::shiftDownRpm);
    v.field("gearRatios", &CarTuning::gearRatios);
    v.field("reverseRatio", &CarTuning::reverseRatio);
    v.field("finalDrive", &CarTuning::finalDrive);
    v.field("topSpeedKmh", &CarTuning::topSpeedKmh);
    v.field("reverseTopSpeedKmh", &CarTuning::reverseTopSpeedKmh);
    v.field("brakeForce", &CarTuning::brakeForce);
    v.field("handbrakeForce", &CarTuning::handbrakeForce);
    v.field("maxSteerAngle", &CarTuning::maxSteerAngle);
    v.field("highSpeedSteerAngle", &CarTuning::highSpeedSteerAngle);
    v.field("maxLateralAccel", &CarTuning::maxLateralAccel);
    v.field("steerSpeed", &CarTuning::steerSpeed);
    v.field("wheelRadius", &CarTuning::wheelRadius);
    v.field("suspensionRest", &CarTuning::suspensionRest);
    v.field("springStiffness", &CarTuning::springStiffness);
    v.field("damping", &CarTuning::damping);
    v.field("grip", &CarTuning::grip);
    v.field("handbrakeGrip", &CarTuning::handbrakeGrip);
    v.field("airDrag", &CarTuning::airDrag);
    v.field("rollingResistance", &CarTuning::rollingResistance);
    v.field("fuelCapacity", &CarTuning::fuelCapacity);
    v.field("fuelPerSecond", &CarTuning::fuelPerSecond);
    v.field("idleFuelPerSecond", &CarTuning::idleFuelPerSecond);
    v.field("centerOfMassHeight", &CarTuning::centerOfMassHeight);
    v.field("rollLimit", &CarTuning::rollLimit);
    v.field("rollStiffness", &CarTuning::rollStiffness);
    v.field("rollDamping", &CarTuning::rollDamping);
    v.field("sound", &CarTuning::sound);
  }
};

struct LoadedTuning {
  CarTuning tuning;
  std::string error;  // empty when the file was used; else names the file and the member
};

// Reads assets/cars/car<index>.json; on any fault the built-in tuning and a message.
LoadedTuning loadCarTuning(int index);
LoadedTuning parseCarTuning(std::string_view text, const std::string& origin);

// The game's conditions on the package's own behaviour. Every hook defaults to the package's.
class VehicleRules {
 public:
  virtual ~VehicleRules() = default;
  // False holds the last measured velocity (a written 0 stays).
  virtual bool measureVelocity(const CarController&) { return true; }
  // After the measurement, every step (road checks and the like).
  virtual void afterMeasure(CarController&) {}
  virtual bool lockWhenFrozen(const CarController&) { return true; }
  virtual bool kinematicWhenFrozen(const CarController&) { return false; }
  virtual bool unlockWhenReleased(const CarController&) { return true; }
  virtual void onWheelContact(CarController&, CarWheel&) {}
  virtual bool soundsOn(const CarController&) { return true; }
  // False silences the engine for now (a pause), without stopping it.
  virtual bool engineHeard(const CarController&) { return true; }
  virtual bool crashSoundAllowed(const CarController&) { return true; }
  // What the wheel's ground is to the ear; by default the road's surface is asphalt, the rest
  // grass.
  virtual Ground surfaceUnder(const CarController&, const RaycastHit& ground) {
    return ground.tag() == "Road" ? Ground::Asphalt : Ground::Grass;
  }
  // The clip of a knock against what the contact met; "" keeps the sound's own clip.
  virtual std::string impactClip(const CarController&, const Collision&) { return ""; }
  // Takes over the idle sounds for this frame; false leaves them to the package's mix.
  virtual bool mixIdle(CarController&, AudioSource* /*idle*/, AudioSource* /*idle2*/) {
    return false;
  }
};

// One wheel, on a child object of the car placed at the wheel's centre at rest.
class CarWheel : public WithSurface<CarWheel> {
 public:
  static constexpr const char* kType = "CarWheel";

  bool steers = false;
  bool driven = false;
  bool handbrake = false;  // the hand brake acts on this wheel
  ObjectRef visual;        // the spinning wheel model, if any
  int value = 0;           // ground-contact steps, counted by the game's rules

  bool grounded() const { return grounded_; }
  float compression() const { return compression_; }
  Ground ground() const { return surface_; }
  float slip() const { return slip_; }  // m/s the tyre slides across the ground
  const std::string& groundTag() const { return groundTag_; }
  float spinAngle() const { return spin_; }
  // Where the tyre meets the ground (last step's, world): the marks and smoke start there.
  Vec3 contactPoint() const { return contactPoint_; }
  Vec3 contactNormal() const { return contactNormal_; }
  static void describe(auto& s) {
    s.field("steers", &CarWheel::steers);
    s.field("driven", &CarWheel::driven);
    s.field("handbrake", &CarWheel::handbrake);
    s.field("value", &CarWheel::value);
    s.property("grounded", &CarWheel::grounded_);
  }

 private:
  friend class CarController;
  bool grounded_ = false;
  float compression_ = 0.f;
  float spin_ = 0.f;
  Ground surface_ = Ground::Asphalt;
  Vec3 contactPoint_{0.f};
  Vec3 contactNormal_{0.f, 1.f, 0.f};
  float slip_ = 0.f;
  std::string groundTag_;
  Vec3 mountLocal_{0.f};
  bool mounted_ = false;
};

class CarFuel : public WithSurface<CarFuel> {
 public:
  static constexpr const char* kType = "CarFuel";

  float capacity = 10.f;
  float amount = 10.f;
  bool consume = true;

  bool empty() const { return consume && amount <= 0.f; }
  void burn(float litres);
  static void describe(auto& s) {
    s.field("capacity", &CarFuel::capacity);
    s.field("amount", &CarFuel::amount);
    s.field("consume", &CarFuel::consume);
  }
};

class CarController : public WithSurface<CarController> {
 public:
  static constexpr const char* kType = "CarController";

  CarTuning tuning;
  VehicleRules* rules = nullptr;  // set by the game's rules component
  Ref<CarFuel> fuel;
  Ref<EngineSound> engineSound;
  Ref<AudioSource> idleSound, idleSound2, crashSound;
  // The road's sounds; any may be absent.
  struct RoadSounds {
    std::array<Ref<AudioSource>, kGroundKinds> roll;  // by Ground
    Ref<AudioSource> squeal, wind, brake, handbrake, scrape, bump, knock;
  } sounds;
  bool freezeWhenStill = true;
  bool freezeWhenInactive = true;
  bool activeCar = true;  // the car the player drives
  bool engineRunning = true;
  bool lowBeam = false;
  bool highBeam = false;
  float crashImpulse = 2500.f;  // N·s of one contact that counts as a hard hit
  float hardHitSpeed = 6.f;     // m/s into what it hits that also counts as one
  float scrapeDrag = 1.5f;      // per second: a second grinding along a wall keeps e^-1.5 of
                                // its speed
  float damage = 0.f;
  // The body's model, leaned on the springs by cornering, braking and pulling away; drawn
  // only: the body the physics moves stays as it is.
  ObjectRef bodyVisual;

  // Inputs, written by CarInput every frame.
  float throttleInput = 0.f;  // −1 … 1: forward when positive; backward brakes, then reverses
  float steerInput = 0.f;
  float handbrakeInput = 0.f;

  float ForwardVelocity() const { return forwardVelocity_; }
  // Replaces the measured value until the next measurement; while the measurement is paused the
  // car is driven at the written speed. A value that is not finite is refused.
  bool setForwardVelocity(float v);
  float forwardAcceleration() const { return forwardAcceleration_; }
  Vec3 RigidBodyVelocity() const;
  bool Car_Crashed() const { return crashed_; }
  void setCar_Crashed(bool crashed) { crashed_ = crashed; }
  bool frozen() const { return frozen_; }
  int gear() const { return gear_; }  // −1 reverse, 1 … n forward
  // 0 … 1 of the brakes' force in the last step: the stop lamps show it.
  float braking() const { return lastBrake_; }
  float rpm() const { return rpm_; }
  float speedKmh() const { return std::abs(forwardVelocity_) * 3.6f; }
  float steerAngle() const { return steerAngle_; }
  // Degrees of wheel angle that full steering gives at `speed` (m/s, either direction).
  float steerLock(float speed) const;
  float steerLock() const { return steerLock(forwardVelocity_); }
  float wheelbase() const { return wheelbase_; }  // m, front axle to rear
  Rigidbody* body() const;
  const std::vector<CarWheel*>& wheels() const { return wheels_; }
  // Degrees the body's model leans: roll about the car's length (positive: its top to the
  // left), pitch about its width (positive: the nose down).
  float leanRoll() const { return lean_.x; }
  float leanPitch() const { return lean_.y; }
  // A wall or rail was being scraped in the last physics step, and where.
  bool scraping() const { return scrapedLastStep_; }
  Vec3 scrapePoint() const { return scrapePoint_; }
  // Replaces the tuning, carrying its mass to the body and its capacity to the tank.
  void applyTuning(const CarTuning& t);

  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onCollisionEnter(const Collision& c) override { knock(c, true); }
  void onCollisionStay(const Collision& c) override { knock(c, false); }
  // The hardest knock since the last call, 0 … 1 (1 a hard crash), and 0 from then on: the chase
  // camera shakes by it.
  float takeImpact() { return std::exchange(impact_, 0.f); }
  static void describe(auto& s) {
    s.property("ForwardVelocity", &CarController::forwardVelocity_,
               &CarController::setForwardVelocity);
    s.property("RigidBodyVelocity", &CarController::RigidBodyVelocity);
    s.field("Car_Crashed", &CarController::crashed_);
    s.property("frozen", &CarController::frozen_);
    s.property("gear", &CarController::gear_);
    s.property("rpm", &CarController::rpm_);
    s.property("speedKmh", &CarController::speedKmh);
    s.field("throttleInput", &CarController::throttleInput);
    s.field("steerInput", &CarController::steerInput);
    s.field("handbrakeInput", &CarController::handbrakeInput);
    s.field("freezeWhenStill", &CarController::freezeWhenStill);
    s.field("freezeWhenInactive", &CarController::freezeWhenInactive);
    s.field("activeCar", &CarController::activeCar);
    s.field("engineRunning", &CarController::engineRunning);
    s.field("lowBeam", &CarController::lowBeam);
    s.field("highBeam", &CarController::highBeam);
    s.field("damage", &CarController::damage);
    s.field("fuel", &CarController::fuel);
  }

 private:
  void findWheels();
  Vec3 centerOfMass() const;  // the tuning's, in the car's own frame
  void measure(Rigidbody& rb, float dt);
  void updateFreeze(Rigidbody& rb);
  void holdWrittenVelocity(Rigidbody& rb);
  // A contact the physics step reported (car_impacts.cpp): a hard one sounds and counts as
  // damage; one against a wall sends the car along it. The glance answers how fast the car went
  // into the face it met.
  void knock(const Collision& c, bool entering);
  float glance(Rigidbody& rb, const Collision& c);
  void scrape(Rigidbody& rb);  // touching a wall, not into it
  // One step of the body's lean towards what the car's cornering and braking ask (car_lean.cpp).
  void settleLean(const Rigidbody& rb, float dt);
  void showLean();
  void mixSounds();
  void mixRoad(bool heard);
  void stopSounds();
  // A knock's sound, by what was met, at `strength` 0 … 1: a hard one is the crash sound, a
  // lighter one a knock (car_audio.cpp).
  void impactSound(const Collision& c, float strength, bool hard);
  // Sliding along what it touches: the scrape follows the speed along the contact's face.
  void scrapeSound(const Collision& c);

  // One fixed step of driving (car_drive.cpp): steering, gearbox, engine, wheel forces.
  struct Pedals {
    float brake = 0.f;  // 0 … 1 of the brakes' force
    float power = 0.f;  // 0 … 1 of the engine's drive
  };
  struct WheelShare;
  void drive(Rigidbody& rb, float dt);
  void steer(float dt);
  Pedals selectDirection(float throttle, float dt);
  void shiftGears();
  float gearRatio(int gear) const;
  float wheelRpm(int gear) const;  // the engine's speed in `gear` at the wheels' speed
  float engineTorque(float rpm) const;
  float engineDrive(float power, float dt);  // sets the revs, burns fuel; the drive force
  void applyWheelForces(Rigidbody& rb, const Pedals& pedals, float driveForce, float dt);
  void applyWheel(Rigidbody& rb, CarWheel& w, const WheelShare& share, float dt);
  // Beyond the tuning's lean, a torque about the car's length back towards upright.
  void holdRoll(Rigidbody& rb);
  Vec3 wheelTop(const CarWheel& w, const WheelShare& share) const;  // the suspension's mount
  // Casts the wheel's ray and records its contact; the hit when it touches the ground.
  std::optional<RaycastHit> groundWheel(CarWheel& w, const WheelShare& share, float dt);
  // Drive, brakes, rolling resistance and cornering at one wheel, within its grip.
  void applyTyre(Rigidbody& rb, CarWheel& w, const WheelShare& share, const RaycastHit& hit,
                 Vec3 pointVel, float load, float dt);

  float forwardVelocity_ = 0.f;
  float forwardAcceleration_ = 0.f;
  Vec2 lean_{0.f}, leanRate_{0.f};
  bool scrapedLastStep_ = false;
  Vec3 scrapePoint_{0.f};
  bool crashed_ = false;
  bool frozen_ = false;
  int gear_ = 1;
  float rpm_ = 0.f;
  float steerAngle_ = 0.f;
  float wheelbase_ = 2.6f;
  float shiftCooldown_ = 0.f;
  bool written_ = false;        // ForwardVelocity was written since the last measurement
  bool brakingToStop_ = false;  // this press of the brake began with the car moving
  float heldAtStop_ = 0.f;      // seconds it has held the car at a stop
  struct Motion {
    Vec3 velocity{0.f};
    Vec3 spin{0.f};
  };
  Motion beforeStep_;
  bool knockedThisStep_ = false;  // the car's colliders report one knock between them
  bool scrapedThisStep_ = false;
  float impact_ = 0.f;
  std::vector<CarWheel*> wheels_;
  // What the sounds read of the steps since the last frame.
  float lastBrake_ = 0.f;  // the brakes' share, 0 … 1
  bool handbrakeHeld_ = false;
  float scrapeSpeed_ = 0.f;     // m/s along what the car is sliding against
  float scrapeAge_ = 1.f;       // seconds since that contact was last reported
  float bump_ = 0.f;            // the hardest jolt through a wheel's suspension, 0 … 1
  double lastImpactAt_ = -1.0;  // when the last knock sounded, and how hard it was
  float lastImpact_ = 0.f;
};

// Reads the driving controls into a car: steering from the on-screen axis or the device tilt,
// throttle and brake as the scene sets it up, and the class-wide hand-brake value.
class CarInput : public WithSurface<CarInput> {
 public:
  static constexpr const char* kType = "CarInput";

  static constexpr int kStandard = 0;
  static constexpr int kTilt = 3;
  enum ThrottleSetup { RawVertical = 0, MappedVertical = 1, AcceleratorMinusBrake = 2 };

  static float handbrakevalue;  // 0 released, 1 fully applied

  int inputType = kStandard;
  int throttleSetup = RawVertical;
  float tiltFactor = 1.5f;
  Ref<CarController> vehicle;
  // The vehicle changer: drives carList[Prefs carIndexKey] when attached. The game names the
  // key it keeps the chosen car under; without one the changer drives `car`.
  bool vehicleChanger = false;
  std::vector<ObjectRef> carList;
  ObjectRef car;
  std::string carIndexKey;

  CarController* target();
  void update() override;
  static void describe(auto& s) {
    s.field("inputType", &CarInput::inputType);
    s.field("throttleSetup", &CarInput::throttleSetup);
    s.field("tiltFactor", &CarInput::tiltFactor);
    s.field("vehicle", &CarInput::vehicle);
    s.field("vehicleChanger", &CarInput::vehicleChanger);
    s.field("carList", &CarInput::carList);
    s.field("car", &CarInput::car);
    s.classField("handbrakevalue", &handbrakevalue);
  }

 private:
  bool handbrakeHeld_ = false;  // the "Handbrake" axis held last frame
};

// The game's say in the chase camera: its view parameters, set before every placement.
class CameraRules {
 public:
  virtual ~CameraRules() = default;
  virtual void beforePlacement(class CarCamera&) {}
};

// Follows the car from behind (or in front, with a negative distance), with a critically damped
// follow of the car's heading and a short ray that keeps it above the ground. Its transform is
// placed by the fixed steps; the view drawn from it is kept clear of the world (car_camera_view).
class CarCamera : public WithSurface<CarCamera>, public DrawnPoses::Adjuster {
 public:
  static constexpr const char* kType = "CarCamera";

  static constexpr float kGroundClearance = 0.8f;
  // The drawn view: a sphere this wide around the eye stays clear of scenery and of the car
  // (the near plane's corners lie within it).
  static constexpr float kViewRadius = 0.45f;
  // Never lower than this above the middle of the car, seen from it, so a car nosing up a bank
  // or tumbling keeps the view over it.
  static constexpr float kMinElevationDeg = 5.f;
  static constexpr float kShakeSeconds = 0.45f;
  static constexpr float kShakeMetres = 0.14f;  // at strength 1

  Ref<CarController> playerCar;
  CameraRules* rules = nullptr;
  float distance = 6.f;
  float height = 2.7f;
  float heightOffset = 0.77f;  // up offset of the point looked at
  float forwardOffset = 1.5f;  // forward offset of the point looked at
  float smoothing = 0.3f;      // seconds of the heading follow
  float angleFollowStrength = 0.f;
  bool isRev = false;
  ObjectRef isHelpPanaltrue;
  ObjectRef OkayButton;

  // Values as they were when the camera started.
  float startDistance = 0.f, startHeight = 0.f, startHeightOffset = 0.f, startForwardOffset = 0.f,
        startSmoothing = 0.f, startAngleFollowStrength = 0.f;

  // A short shake of the view; strength 1 is a hard crash (0 to 1). A stronger shake takes over
  // a weaker one under way. The picture alone moves: the transform and the world's hash do not.
  void shake(float strength);
  void shakePercent(int percent) { shake(static_cast<float>(percent) / 100.f); }
  // The shake's share left at this moment of game time (0 once it has died away).
  float shakeLeft() const;

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void fixedUpdate() override;
  // Drawing: from where the steps put the camera to where it is drawn from.
  void adjustDrawnPose(const DrawnPoses& poses, Pose& pose) override;
  static void describe(auto& s) {
    s.op("shake", &CarCamera::shakePercent);
    s.field("playerCar", &CarCamera::playerCar);
    s.field("distance", &CarCamera::distance);
    s.field("height", &CarCamera::height);
    s.field("heightOffset", &CarCamera::heightOffset);
    s.field("forwardOffset", &CarCamera::forwardOffset);
    s.field("smoothing", &CarCamera::smoothing);
    s.field("angleFollowStrength", &CarCamera::angleFollowStrength);
    s.field("isRev", &CarCamera::isRev);
    s.field("isHelpPanaltrue", &CarCamera::isHelpPanaltrue);
    s.field("OkayButton", &CarCamera::OkayButton);
  }

 private:
  // The drawn view's own state (car_camera_view.cpp): only drawing reads or writes it.
  struct CarShape {
    const CarController* car = nullptr;  // measured for this car
    Vec3 centre{0.f};                    // the middle of its models, in its own frame
    float reach = 0.f;                   // their farthest point from there
  };
  void measureCar(const CarController& car);
  // Metres a view's sphere goes from `from` before it meets something on `layers`.
  float clearLength(Vec3 from, Vec3 direction, float length, std::uint32_t layers) const;
  // The same, for the ground, walls and buildings (all that hides the car) ...
  float clearOfWorld(Vec3 from, Vec3 direction, float length) const;
  // ... and for the props only the view meets (trunks, rocks), which count only at the eye.
  float clearOfProps(Vec3 from, Vec3 direction, float length) const;
  // Degrees to rise by for room outside the car's body, when `straight` metres are clear on the
  // way from the car's `middle` at `elevation`; 0 when they do. `buried`: no way has room.
  float liftNeeded(Vec3 middle, float elevation, float length, float straight, bool* buried) const;
  // The rise and the pull-in: at once toward more, easing back toward less (`first`: at once).
  void easeLift(float lift, float dt, bool first);
  void easePull(float pull, float dt, bool first);
  Vec3 shakeOffset(const Pose& pose, float left) const;

  bool firstStep_ = true;
  Vec3 heading_{0.f, 0.f, 1.f};
  Vec3 headingVelocity_{0.f};
  CarShape shape_;
  float drawnLength_ = -1.f;  // metres from the car's middle; below 0 until first drawn
  float pull_ = 0.f;          // metres the view is pulled in from where the steps put it
  float lift_ = 0.f;          // degrees the view rose to clear the car in tight spots
  Vec3 bearing_{0.f, 0.f, -1.f};
  double drawnAt_ = 0.0;  // game time of the last drawn frame
  float shakeStrength_ = 0.f;
  double shakeStart_ = -1.0;
};

}  // namespace tr
