// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/recorder.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

// The vehicle package alone: a car built from a shipped tuning on a bare ground box, with no
// game rules attached, driven by writing its inputs directly.
namespace {

// Owns the engine and the scene; car and controller point into that scene and are good only as
// long as this object lives. A new one is made for each case, so no speed or fuel carries over.
struct BareCar {
  test::EngineFixture f;
  tr::GameObject* car = nullptr;
  tr::CarController* controller = nullptr;

  explicit BareCar(int tuningIndex) {
    tr::Scene& s = f.scene();
    tr::GameObject& ground = s.createObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0.
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.addComponent<tr::Collider>({.shape = tr::BoxShape{{400.f, 1.f, 4000.f}}});

    const tr::LoadedTuning loaded = tr::loadCarTuning(tuningIndex);
    EXPECT_TRUE(loaded.error.empty()) << loaded.error;
    car = &s.createObject("Car");
    // The ground runs from z = -2000 to 2000, so this leaves 3800 ahead for the long top speed run
    // and 200 behind for reversing.
    car->transform().setPosition({0.f, 0.3f, -1800.f});
    car->addComponent<tr::Rigidbody>(
        {.mass = loaded.tuning.mass, .angularDrag = 2.f, .centerOfMass = {0.f, 0.1f, 0.f}});
    tr::GameObject& hull = s.createObject("Hull", car);
    hull.transform().setLocalPosition({0.f, 0.5f, 0.f});
    hull.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.8f, 0.7f, 4.2f}}});
    // Wheels in front (z above 0) steer; those behind are driven and take the hand brake.
    for (float z : {1.35f, -1.3f}) {
      for (float x : {-0.8f, 0.8f}) {
        tr::GameObject& w = s.createObject("Wheel", car);
        w.transform().setLocalPosition({x, 0.f, z});
        auto& cw = w.addComponent<tr::CarWheel>();
        cw.steers = z > 0.f;
        cw.driven = cw.handbrake = z < 0.f;
      }
    }
    auto& fuel = car->addComponent<tr::CarFuel>();
    controller = &car->addComponent<tr::CarController>();
    controller->tuning = loaded.tuning;
    controller->fuel = &fuel;
    fuel.capacity = fuel.amount = loaded.tuning.fuelCapacity;
    // The first frames run here, after the tuning, tank and wheels are all in place.
    seconds(1.f);  // settle on the springs
  }
  tr::CarController& c() { return *controller; }
  tr::Transform& at() { return car->transform(); }
  // Adding a half rounds to the nearest frame; a bare cast would drop a frame when the product
  // falls just under a whole number.
  void seconds(float s) { f.frames(static_cast<int>(s * 60.f + 0.5f)); }
  void drive(float throttle, float steer = 0.f) {
    c().throttleInput = throttle;
    c().steerInput = steer;
  }
};

}  // namespace

TEST(BareCar, EveryShippedCarReachesNearItsTopSpeedAndNoMoreThenBrakesToAHeldStop) {
  for (int car = 0; car < 5; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    BareCar b(car);
    ASSERT_FALSE(b.c().rules) << "no game rules on this car";
    ASSERT_LT(std::abs(b.c().ForwardVelocity()), 0.05f);
    const float top = b.c().tuning.topSpeedKmh;

    b.drive(1.f);
    b.seconds(40.f);
    EXPECT_GT(b.c().speedKmh(), 0.85f * top);
    EXPECT_LT(b.c().speedKmh(), 1.03f * top);
    b.seconds(5.f);  // still held at the top, not creeping past it
    EXPECT_LT(b.c().speedKmh(), 1.03f * top);
    EXPECT_GT(b.at().up().y, 0.95f);

    b.drive(-1.f);
    // Stops at 0.3 or after 1200 frames, which is 20 s, so a car that fails to brake ends in a
    // failed check and not an endless loop.
    for (int i = 0; i < 1200 && b.c().ForwardVelocity() > 0.3f; ++i) b.f.frames(1);
    EXPECT_LT(b.c().ForwardVelocity(), 0.3f) << "the brakes stop it within 20 s";
    // Letting go here matters: the next negative throttle then counts as a fresh press and
    // reverses.
    b.drive(0.f);
    const float z = b.at().position().z;
    b.seconds(2.f);
    EXPECT_LT(std::abs(b.c().ForwardVelocity()), 0.1f) << "and it stays stopped";
    EXPECT_NEAR(b.at().position().z, z, 0.3f);

    b.drive(-1.f);  // a fresh press at a stop reverses, up to the reverse top speed
    b.seconds(10.f);
    EXPECT_EQ(b.c().gear(), -1);
    EXPECT_LT(b.c().ForwardVelocity(), -1.f);
    // speedKmh is positive in reverse too, while ForwardVelocity turns negative.
    EXPECT_GT(b.c().speedKmh(), 0.7f * b.c().tuning.reverseTopSpeedKmh);
    EXPECT_LT(b.c().speedKmh(), 1.05f * b.c().tuning.reverseTopSpeedKmh);
    EXPECT_LT(b.at().position().z, z) << "backwards along its heading";
  }
}

TEST(BareCar, SteeringTurnsTowardsTheSideSteeredGoingForwardAndBackward) {
  struct Case {
    float throttle;
    float steer;
    float yawSign;  // sign of the heading's x after the turn
  };
  for (Case c : {Case{0.6f, 1.f, 1.f}, Case{0.6f, -1.f, -1.f}, Case{0.6f, 0.f, 0.f},
                 // Reversing with the wheel to the right swings the nose to the left.
                 Case{-1.f, 1.f, -1.f}, Case{-1.f, -1.f, 1.f}}) {
    SCOPED_TRACE("throttle " + std::to_string(c.throttle) + ", steer " + std::to_string(c.steer));
    BareCar b(0);
    b.drive(c.throttle, c.steer);
    b.seconds(1.5f);
    // The car starts out facing +z, so x is 0 before the turn and its sign tells the side.
    const float x = b.at().forward().x;
    if (c.yawSign == 0.f) {
      EXPECT_NEAR(x, 0.f, 0.02f) << "straight ahead stays straight";
    } else {
      // Multiplying by the expected sign lets one limit serve both sides: x = -0.4 with sign -1
      // gives 0.4.
      EXPECT_GT(x * c.yawSign, 0.2f);
    }
    EXPECT_GT(b.at().up().y, 0.9f) << "on its wheels";
  }
}

TEST(BareCar, AnEmptyTankGivesNoDriveAndARunningEngineBurnsFuel) {
  struct Case {
    float fuel;
    float throttle;
    bool moves;
    bool burns;
  };
  for (Case c : {Case{0.f, 1.f, false, false}, Case{5.f, 1.f, true, true},
                 Case{5.f, 0.f, false, true}}) {  // idling burns a little too
    SCOPED_TRACE("fuel " + std::to_string(c.fuel) + ", throttle " + std::to_string(c.throttle));
    BareCar b(0);
    // Set after the settling second in the constructor, so fuel burnt there does not enter the
    // comparison.
    b.c().fuel->amount = c.fuel;
    b.drive(c.throttle);
    b.seconds(3.f);
    // Both sides are truth values, so a car that moves when it should not fails just as one that
    // stays put.
    EXPECT_EQ(b.c().ForwardVelocity() > 1.f, c.moves) << b.c().ForwardVelocity();
    EXPECT_EQ(b.c().fuel->amount < c.fuel, c.burns) << b.c().fuel->amount;
    EXPECT_GE(b.c().fuel->amount, 0.f) << "the tank never goes below empty";
  }
}

TEST(BareCar, KnockedFarOverItComesBackOntoItsWheelsButOnceOverItStaysOver) {
  struct Case {
    const char* what;
    float lean;      // degrees about the car's length at the start
    float rollRate;  // radians a second of the knock, leaning further
    bool held;       // the tuning's roll hold is on
    bool endsOnWheels;
  };
  for (Case c : {Case{"a hard knock", 20.f, 15.f, true, true},
                 // The same knock without the hold rolls the car over: the hold is what keeps it.
                 Case{"the same knock without the hold", 20.f, 15.f, false, false},
                 Case{"lying on its side", 85.f, 0.f, true, true},
                 Case{"on its roof", 175.f, 0.f, true, false}}) {
    SCOPED_TRACE(c.what);
    BareCar b(0);
    if (!c.held) {
      tr::CarTuning t = b.c().tuning;
      t.rollLimit = 0.f;
      b.c().applyTuning(t);
    }
    auto& rb = *b.car->getComponent<tr::Rigidbody>();
    const tr::Vec3 at = b.at().position() + tr::Vec3(0.f, c.lean > 45.f ? 1.2f : 0.2f, 0.f);
    rb.teleport(at, tr::math::angleAxis(c.lean, tr::math::kForward));
    rb.setAngularVelocity(b.at().forward() * c.rollRate);
    b.seconds(4.f);
    EXPECT_EQ(b.at().up().y > 0.9f, c.endsOnWheels) << "up " << b.at().up().y;
  }
}
