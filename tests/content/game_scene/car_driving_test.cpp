// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../../support/test_track.h"

// Drives a simulated car through a fixture and checks its speed, gear, heading and freeze state
// after set stretches of simulated time. The drive tests follow one path: ready the fixture, set a
// pedal or the steering, advance time, then read the controller or body. Inputs stay as set until
// changed, so the steps within a test depend on their order. The last test needs no drive: it
// feeds bad text to the tuning parser and checks the error and the fallback.
TEST(CarDriving, AcceleratesReachesItsTopSpeedBrakesReversesAndStopsOnTheHandBrake) {
  test::TrackFixture t;
  t.ready();
  t.place({0.f, 0.3f, -560.f});
  t.seconds(0.5f);
  tr::CarController& car = t.car();
  ASSERT_NEAR(car.ForwardVelocity(), 0.f, 0.05f);

  t.throttle(1.f);
  t.seconds(3.f);
  const float after3 = car.ForwardVelocity();
  EXPECT_GT(after3, 8.f) << "a car pulls away briskly";
  t.seconds(22.f);
  const float top = car.tuning.topSpeedKmh;
  EXPECT_GT(car.speedKmh(), 0.85f * top);
  EXPECT_LT(car.speedKmh(), 1.03f * top);
  EXPECT_GT(car.gear(), 2);

  // Throttle backwards brakes first: speed falls, the gear stays forward until nearly stopped.
  t.throttle(-1.f);
  t.seconds(1.f);
  EXPECT_GT(car.ForwardVelocity(), 0.f);
  // ForwardVelocity is in metres a second and the tuning in km/h, hence the 3.6: a top speed of
  // 180 km/h is 50 m/s, and one second of braking must bring it under 45.
  EXPECT_LT(car.ForwardVelocity(), top / 3.6f - 5.f);
  t.seconds(8.f);
  EXPECT_EQ(car.gear(), -1);
  EXPECT_LT(car.ForwardVelocity(), -1.f) << "then it reverses";
  t.seconds(6.f);
  // Both bounds can hold only for a positive figure, so speedKmh reads positive in reverse while
  // ForwardVelocity is negative.
  EXPECT_GT(car.speedKmh(), 0.7f * car.tuning.reverseTopSpeedKmh);
  EXPECT_LT(car.speedKmh(), 1.05f * car.tuning.reverseTopSpeedKmh);

  t.throttle(0.f);
  tr::CarInput::handbrakevalue = 1.f;
  t.seconds(3.f);
  EXPECT_LT(std::abs(car.ForwardVelocity()), 0.1f);
  // The hand brake is a static value outside the fixture, so it is let go here or it would outlast
  // this test's car.
  tr::CarInput::handbrakevalue = 0.f;
}

TEST(CarDriving, BrakingToAStopHoldsTheCarUntilTheBrakeIsPressedAgainOrKeptAMoment) {
  // Samples the forward speed for a while under a throttle value; returns the lowest.
  auto lowest = [](test::TrackFixture& t, float throttle, float seconds) {
    t.throttle(throttle);
    float low = 1e9f;
    // Keeping the lowest speed of each tick catches a brief roll back that a final reading would
    // miss; 0.4 s makes 24 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
      t.engine.tick(1.f / 60.f);
      low = std::min(low, t.car().ForwardVelocity());
    }
    return low;
  };
  auto brakeToAStop = [](test::TrackFixture& t) {
    t.place({0.f, 0.3f, -500.f});
    t.throttle(1.f);
    t.seconds(3.f);
    t.throttle(-1.f);
    // Returns with the brake still pressed, so what follows can continue the same press. The 600
    // ticks, ten seconds, end the loop if the car never slows.
    for (int i = 0; i < 600 && t.car().ForwardVelocity() > 0.5f; ++i) t.engine.tick(1.f / 60.f);
  };
  {
    test::TrackFixture t;
    t.ready();
    brakeToAStop(t);
    const float z = t.carObject().transform().position().z;
    EXPECT_GT(lowest(t, -1.f, 0.4f), -0.05f) << "held at the stop, not rolling back";
    // Entering at 0.5 m/s or less, the car could coast at most 0.2 m in 0.4 s, inside the 0.3 m
    // allowed.
    EXPECT_NEAR(t.carObject().transform().position().z, z, 0.3f);
    EXPECT_EQ(t.car().gear(), 1);
    EXPECT_LT(lowest(t, -1.f, 2.f), -1.f) << "kept pressed, the brake engages reverse";
    EXPECT_EQ(t.car().gear(), -1);
  }
  {
    test::TrackFixture t;
    t.ready();
    brakeToAStop(t);
    // The half second at zero throttle ends the first press, which makes the next one a new press.
    EXPECT_GT(lowest(t, 0.f, 0.5f), -0.05f) << "released: the car stays";
    EXPECT_LT(lowest(t, -1.f, 1.f), -0.5f) << "a fresh press at a stop reverses at once";
  }
}

TEST(CarDriving, SteeringTurnsTheCarAndTheFasterCarsAreFaster) {
  float topSpeeds[5];
  for (int i = 0; i < 5; ++i) topSpeeds[i] = tr::loadCarTuning(i).tuning.topSpeedKmh;
  for (int i = 1; i < 5; ++i) EXPECT_GT(topSpeeds[i], topSpeeds[i - 1]);

  test::TrackFixture t;
  t.ready();
  t.place({0.f, 0.3f, -500.f});
  t.throttle(0.6f);
  t.steer(1.f);
  t.seconds(1.5f);
  tr::Vec3 forward = t.carObject().transform().forward();
  // A forward x of 0.3 is a turn of about 17 degrees from +z.
  EXPECT_GT(forward.x, 0.3f) << "steering right turns towards +x";
  EXPECT_GT(t.carObject().transform().up().y, 0.9f) << "and the car stays on its wheels";
}

TEST(CarDriving, FreezeEngagesBelowATenthAndReleasesOnThrottle) {
  test::TrackFixture t;
  t.ready();
  tr::CarController& car = t.car();
  EXPECT_TRUE(car.frozen());
  EXPECT_EQ(t.body().constraints(),
            (tr::AxisLocks{.positionX = true, .positionZ = true, .rotationY = true}));

  t.throttle(0.05f);  // below the threshold: stays frozen
  t.seconds(0.5f);
  EXPECT_TRUE(car.frozen());
  t.throttle(1.f);
  t.seconds(0.1f);
  EXPECT_FALSE(car.frozen());
  EXPECT_FALSE(t.body().isKinematic());
  EXPECT_EQ(t.body().constraints(), tr::AxisLocks{});
  t.seconds(1.f);
  EXPECT_GT(car.ForwardVelocity(), 1.f);

  // A written 0 holds while the measurement is paused, so the car counts as still.
  EXPECT_FALSE(car.setForwardVelocity(NAN));
  EXPECT_FALSE(car.setForwardVelocity(INFINITY));
  // The refused values must leave the speed alone; a stored NaN would fail here, since NaN
  // compares false.
  EXPECT_GT(car.ForwardVelocity(), 1.f);
}

TEST(CarDriving, AnEmptyTankGivesNoDrive) {
  test::TrackFixture t;
  t.ready();
  t.car().fuel->amount = 0.f;
  t.throttle(1.f);
  t.seconds(2.f);
  EXPECT_LT(t.car().ForwardVelocity(), 0.3f);
  t.car().fuel->amount = 1.f;
  // The throttle is still down from before, so refilling alone must bring the drive back.
  t.seconds(2.f);
  EXPECT_GT(t.car().ForwardVelocity(), 3.f);
  EXPECT_LT(t.car().fuel->amount, 1.f) << "the engine burns fuel";
}

TEST(CarTuning, BadFilesNameTheFileAndTheMemberAndTheBuiltInTuningIsUsed) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  for (Case c : {Case{"{", "not JSON"}, Case{R"({"mass":"heavy"})", "mass: expected a number"},
                 Case{R"({"mass":-5})", "mass must be from 100 to 20000 kg"},
                 // Finite but absurd: the car once got a NaN position, or floated 9.9 km up.
                 Case{R"({"mass":3e38})", "mass must be from 100 to 20000 kg"},
                 Case{R"({"wheelRadius":1e4})", "wheelRadius must be from 0.1 to 1.5 m"},
                 Case{R"({"springStiffness":1e30})", "springStiffness must be above 0"},
                 Case{R"({"maxEngineTorque":1e12})", "maxEngineTorque must be above 0"},
                 Case{R"({"grip":1e999})", "number overflow"},
                 Case{R"({"maxLateralAccel":0})", "maxLateralAccel must be above 0"},
                 Case{R"({"gearRatios":[]})", "gearRatios must hold"},
                 Case{R"({"gearRatios":[3, 0]})", "gearRatios[1] must be above 0"},
                 Case{R"({"shiftUpRpm":100})", "shiftDownRpm and shiftUpRpm"},
                 // Past its side the hold would never act.
                 Case{R"({"rollLimit":120})", "rollLimit must be from 0 to 90 degrees"},
                 Case{R"({"centerOfMassHeight":-5})", "centerOfMassHeight must be from -1"}}) {
    tr::LoadedTuning l = tr::parseCarTuning(c.text, "cars/carX.json");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file's name.
    EXPECT_EQ(l.error.rfind("cars/carX.json: ", 0), 0u) << l.error;
    EXPECT_NE(l.error.find(c.mentions), std::string::npos) << l.error;
    // In the three mass cases this shows that the bad value was dropped for the built-in one.
    EXPECT_EQ(l.tuning.mass, tr::CarTuning{}.mass);
  }
  tr::LoadedTuning missing = tr::loadCarTuning(17);
  EXPECT_NE(missing.error.find("car17.json: cannot be read"), std::string::npos) << missing.error;
  EXPECT_TRUE(tr::loadCarTuning(0).error.empty()) << tr::loadCarTuning(0).error;
}
