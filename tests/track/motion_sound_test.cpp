// SPDX-License-Identifier: MIT
// Things that move on their own are heard by their speed: a traffic car's engine and tyres, the
// stone's roll.
#include "track/motion_sound.h"

#include <gtest/gtest.h>

#include "../support/recorder.h"
#include "run_state/audio_switches.h"
#include "run_state/run_state.h"
#include "track/failure_zone.h"
#include "track/water_splash.h"

TEST(MotionSound, TheEngineAndTheRollFollowTheSpeedItIsSeenToMoveAt) {
  test::EngineFixture f;
  tr::GameObject& car = f.scene().createObject("Traffic");
  auto& engine = car.addComponent<tr::EngineSound>();
  engine.idleRpm = 800.f;
  engine.limiterRpm = 5500.f;
  auto& roll = car.addComponent<tr::AudioSource>();
  auto& motion = car.addComponent<MotionSound>();
  motion.engineSound = &engine;
  motion.roll = &roll;
  // Moves the car by hand, speed / 60 units before each frame, so position is the only thing the
  // speed can be measured from. At 4, the 90 frames cover 6 units.
  auto drive = [&](float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      car.transform().setPosition(car.transform().position() + tr::Vec3(0.f, 0.f, speed / 60.f));
      f.frames(1);
    }
  };
  drive(0.f, 30);
  EXPECT_EQ(engine.rpm, 800.f) << "idling";
  EXPECT_FALSE(roll.isPlaying());
  struct Case {
    float speed;
    int gear;
  };
  float lastRoll = 0.f;
  // The speeds rise without a reset in between, so each roll must be louder than the one before
  // it, and the first louder than zero.
  for (Case c : {Case{4.f, 1}, Case{13.f, 2}, Case{22.f, 3}}) {
    drive(c.speed, 90);
    EXPECT_NEAR(motion.speed(), c.speed, 0.2f);
    EXPECT_EQ(engine.gear, c.gear) << c.speed;
    EXPECT_GT(engine.rpm, 1500.f) << c.speed;
    EXPECT_LT(engine.rpm, 5500.f) << c.speed;
    EXPECT_TRUE(roll.isPlaying()) << c.speed;
    EXPECT_GT(roll.volume, lastRoll) << c.speed;
    lastRoll = roll.volume;
  }
  // A jump to somewhere else is not a speed.
  car.transform().setPosition({500.f, 0.f, 0.f});
  // The three drives left the car at z 58.5, so this jump covers over 500 units in one frame,
  // about 30,000 a second if it were taken as motion.
  f.frames(1);
  EXPECT_LT(motion.speed(), 25.f);

  // True switches the sound off and false pauses the game. Both are restored after each pass, so
  // each cause has to silence the car alone.
  for (bool off : {true, false}) {
    (off ? audioSwitches().sound : runState().game_is_paused) = !off;
    drive(22.f, 5);
    EXPECT_EQ(engine.volume, 0.f) << (off ? "sound off" : "paused");
    EXPECT_FALSE(roll.isPlaying());
    audioSwitches().sound = true;
    runState().game_is_paused = false;
  }
}

TEST(WaterSplash, TheCarSplashesIntoWaterAndNothingElse) {
  test::EngineFixture f;
  tr::GameObject& car = f.scene().createObject("Car");
  auto& splash = car.addComponent<WaterSplash>();
  splash.splash = &car.addComponent<tr::AudioSource>();
  tr::Collider* water = nullptr;
  // Both zones carry the same tag, so only the cause tells them apart. Water comes last, which
  // leaves `water` on that zone's collider for the sound-off entry below.
  for (FailCause cause : {FailCause::OffRoad, FailCause::Water}) {
    tr::GameObject& zone = f.scene().createObject("FailureZone");
    zone.setTag("GameOverLayer");
    zone.addComponent<FailureZone>().cause = cause;
    water = &zone.addComponent<tr::Collider>();
    splash.onTriggerEnter(*water);
  }
  EXPECT_EQ(splash.splash->plays(), 1);
  audioSwitches().sound = false;
  splash.onTriggerEnter(*water);
  EXPECT_EQ(splash.splash->plays(), 1) << "sound off";
  audioSwitches().sound = true;
}
