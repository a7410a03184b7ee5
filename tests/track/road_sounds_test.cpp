// SPDX-License-Identifier: MIT
// The car's sounds beyond its engine, on the test track: the roll of each surface, the squeal of
// a slide, the wind, the brakes, knocks by force and by what was hit, the scrape along a wall.
#include <gtest/gtest.h>

#include "../support/test_track.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "run_state/audio_switches.h"
#include "run_state/run_state.h"
#include "track/player_car_rules.h"

namespace {

tr::AudioSource& sound(test::TrackFixture& t, const char* name) {
  return t.component<tr::AudioSource>(name);
}

// Drives up to `speed` m/s along the track at `x` across it, from `z`, then holds it there.
void cruise(test::TrackFixture& t, float x, float speed, float z = -560.f, float yaw = 0.f) {
  t.place({x, 0.4f, z}, yaw);
  t.frames(5);
  t.throttle(1.f);
  for (int i = 0; i < 900 && t.car().ForwardVelocity() < speed; ++i) t.frames(1);
  t.throttle(0.15f);
  t.frames(3);
}

}  // namespace

TEST(RoadSounds, EachSurfaceRollsWithItsOwnSound) {
  struct Case {
    float x;
    Environment place;
    const char* rolling;
  };
  for (Case c : {Case{0.f, Environment::Country, "RollAsphalt"},
                 Case{40.f, Environment::Country, "RollGrass"},
                 Case{40.f, Environment::Mountain, "RollGravel"}}) {
    test::TrackFixture t;
    t.ready();
    runState().level.environment = c.place == Environment::Mountain ? "mountain" : "country";
    cruise(t, c.x, 15.f);
    for (const char* roll : {"RollAsphalt", "RollGrass", "RollGravel", "RollDeck", "RollKerb"}) {
      tr::AudioSource& s = sound(t, roll);
      if (roll == std::string(c.rolling)) {
        EXPECT_TRUE(s.isPlaying()) << roll << " at x " << c.x;
        EXPECT_GT(s.volume, 0.2f) << roll;
        EXPECT_GT(s.pitch, 1.f) << roll << ": higher with speed";
      } else {
        EXPECT_FALSE(s.isPlaying()) << roll << " at x " << c.x;
      }
    }
  }
}

TEST(RoadSounds, TheSquealRisesWithTheSlideAndTheWindWithTheSpeed) {
  test::TrackFixture t;
  t.ready();
  tr::AudioSource& squeal = sound(t, "TyreSqueal");
  tr::AudioSource& wind = sound(t, "Wind");
  cruise(t, 0.f, 4.f);
  EXPECT_FALSE(squeal.isPlaying()) << "rolling straight";
  EXPECT_FALSE(wind.isPlaying()) << "too slow for wind";
  cruise(t, 0.f, 30.f);
  EXPECT_FALSE(squeal.isPlaying());
  EXPECT_GT(wind.volume, 0.05f);
  const float windAt30 = wind.volume;
  // Hand brake and full lock at speed: the rear slides out.
  t.steer(1.f);
  tr::CarInput::handbrakevalue = 1.f;
  float loudest = 0.f;
  for (int i = 0; i < 40; ++i) {
    t.frames(1);
    loudest = std::max(loudest, squeal.isPlaying() ? squeal.volume : 0.f);
  }
  tr::CarInput::handbrakevalue = 0.f;
  EXPECT_GT(loudest, 0.3f);
  EXPECT_LT(wind.volume, windAt30) << "slower now";
  EXPECT_GT(sound(t, "Handbrake").plays(), 0) << "the lever's ratchet";
}

TEST(RoadSounds, KnocksSoundByTheirForceAndTheCarScrapesAlongTheWall) {
  // Into the wall across the track's far end: a touch is a knock, a hit at speed the crash.
  struct Case {
    float speed, from;
    bool crash;
  };
  float knockVolume = 0.f, crashVolume = 0.f;
  for (Case c : {Case{1.2f, 582.f, false}, Case{18.f, 470.f, true}}) {
    test::TrackFixture t;
    t.ready();
    tr::AudioSource& knock = sound(t, "Knock");
    tr::AudioSource& crash = sound(t, "CrashSound");
    cruise(t, 6.f, c.speed, c.from);
    t.throttle(c.crash ? 1.f : 0.f);
    for (int i = 0; i < 600 && knock.plays() + crash.plays() == 0; ++i) t.frames(1);
    EXPECT_EQ(crash.plays() > 0, c.crash) << c.speed;
    EXPECT_EQ(knock.plays() > 0, !c.crash) << c.speed;
    EXPECT_EQ((c.crash ? crash : knock).clip, "ImpactWall");
    (c.crash ? crashVolume : knockVolume) = (c.crash ? crash : knock).volume;
  }
  EXPECT_GT(crashVolume, 2.f * knockVolume);

  test::TrackFixture t;
  t.ready();
  // Alongside the wall's face, driven along it and steered into it.
  cruise(t, -9.f, 6.f, 588.2f, 90.f);
  t.steer(-0.4f);
  tr::AudioSource& scrape = sound(t, "Scrape");
  bool scraped = false;
  for (int i = 0; i < 300 && !scraped; ++i) {
    t.frames(1);
    scraped = scrape.isPlaying();
  }
  EXPECT_TRUE(scraped);
  t.steer(0.f);
  t.throttle(0.f);
  t.place({0.f, 0.4f, 0.f});
  t.seconds(0.5f);
  EXPECT_FALSE(scrape.isPlaying()) << "away from the wall";
}

TEST(RoadSounds, EachThingHitSoundsLikeItself) {
  test::TrackFixture t;
  auto& rules = *t.carObject().getComponent<PlayerCarRules>();
  struct Case {
    const char *tag, *name, *clip;
  };
  for (Case c :
       {Case{"CarCollision", "Traffic", "CrashTraffic"},
        Case{"CarCollision1", "Bus", "CrashTraffic"}, Case{"TreeCollide", "TreeBody", "ImpactTree"},
        Case{"GameOverLayer1", "Stone", "ImpactStone"},
        Case{"Sidewall", "GuardRails", "ImpactRail"}, Case{"Sidewall", "Edge", "ImpactWall"},
        Case{"Untagged", "Buildings", "ImpactWall"}}) {
    tr::GameObject& o = t.engine.createObject(c.name);
    o.setTag(c.tag);
    tr::Collision hit;
    hit.gameObject = &o;
    EXPECT_EQ(rules.impactClip(t.car(), hit), c.clip) << c.tag << " " << c.name;
  }
}

TEST(RoadSounds, PausedOrWithSoundOffTheRoadFallsSilent) {
  for (bool soundOff : {false, true}) {
    test::TrackFixture t;
    t.ready();
    cruise(t, 0.f, 30.f);
    ASSERT_TRUE(sound(t, "RollAsphalt").isPlaying());
    (soundOff ? audioSwitches().sound : runState().game_is_paused) = !soundOff ? true : false;
    t.frames(1);
    for (const char* s : {"RollAsphalt", "Wind", "TyreSqueal"}) {
      EXPECT_FALSE(sound(t, s).isPlaying()) << s << (soundOff ? " sound off" : " paused");
    }
    audioSwitches().sound = true;
  }
}
