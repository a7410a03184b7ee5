// SPDX-License-Identifier: MIT
// The player's car on the test track, driven off the road onto banks and into guard rails: it
// stays on its wheels, glances off a rail met at an angle (its side or its end) and stops against
// one met straight on.
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/test_track.h"
#include "content/road/road_meshes.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

float yawOf(tr::Vec3 v) {
  return glm::degrees(std::atan2(v.x, v.z));
}

tr::Vec3 heading(float yaw) {
  return {std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw))};
}

// A solid slab on the track, rolled `roll` degrees about the z axis.
void slab(test::TrackFixture& t, tr::Vec3 centre, tr::Vec3 size, float roll) {
  tr::GameObject& o = t.engine.scenes().activeScene()->createObject("Bank");
  o.transform().setPosition(centre);
  o.transform().setEulerAngles({0.f, 0.f, roll});
  o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}});
}

// An embankment along z on the grass: from its foot at x = `foot` a face of `slope` degrees
// rises `rise` metres to a crest, and falls away as steeply behind it.
void embankment(test::TrackFixture& t, float foot, float slope, float rise) {
  const float phi = glm::radians(slope);
  const float run = rise / std::tan(phi), face = rise / std::sin(phi);
  const tr::Vec3 size{face, 2.f, 200.f};
  const tr::Vec3 up{-std::sin(phi), std::cos(phi), 0.f}, down{std::sin(phi), std::cos(phi), 0.f};
  slab(t, tr::Vec3(foot + run / 2.f, rise / 2.f, 0.f) - up, size, slope);
  slab(t, tr::Vec3(foot + 1.5f * run, rise / 2.f, 0.f) - down, size, -slope);
}

// A guard rail on the right of a straight road along +z from `from` to `to` metres, built as the
// tracks build theirs.
void guardRail(test::TrackFixture& t, float from, float to) {
  content::Road road;
  road.width = 9.f;
  for (float z = from; z <= to; z += 5.f) {
    road.points.push_back(
        {.position = {0.f, 0.f, z}, .distance = z - from, .railLeft = false, .railRight = true});
  }
  content::MeshBuilder looks, wall;
  content::guardRails(road, looks, wall);
  tr::GameObject& rails = t.engine.scenes().activeScene()->createObject("GuardRails");
  rails.setTag("Sidewall");
  rails.addComponent<tr::Collider>({.shape = tr::TriangleMeshShape{wall.collision()}});
}
constexpr float kRailX = 9.f / 2.f + 0.5f;

// Sends the ready car along `yaw` at `kmh` so that it passes through `through`, from `lead`
// metres before it.
void launch(test::TrackFixture& t, tr::Vec3 through, float yaw, float kmh, float lead) {
  t.place(through + tr::Vec3(0.f, 0.5f, 0.f) - heading(yaw) * lead, yaw);
  t.throttle(1.f);
  t.frames(2);  // lets go of the standstill hold
  t.body().setVelocity(heading(yaw) * (kmh / 3.6f));
}

float speedKmh(test::TrackFixture& t) {
  const tr::Vec3 v = t.body().velocity();
  return glm::length(tr::Vec3(v.x, 0.f, v.z)) * 3.6f;
}

float leanFromUpright(test::TrackFixture& t) {
  return glm::degrees(std::acos(std::clamp(t.carObject().transform().up().y, -1.f, 1.f)));
}

}  // namespace

TEST(CarOnBanks, DrivenOntoAVergeOrABankAtUpTo60KmhTheCarStaysOnItsWheels) {
  struct Case {
    const char* what;
    float slope, rise;  // degrees, metres
    float kmh, angle;   // the approach: speed, and degrees off the bank's line
    float worstLean;    // degrees from upright it may reach on the way
  };
  // Crossed obliquely, the crest throws the car's low side up; before the roll hold the 30 degree
  // bank tipped it to 78 degrees at 60 km/h and the 45 degree one past its side.
  for (Case c : {Case{"a verge", 30.f, 0.4f, 60.f, 20.f, 25.f},
                 Case{"a 30 degree bank at 60 km/h, obliquely", 30.f, 3.f, 60.f, 20.f, 50.f},
                 Case{"a 30 degree bank at 60 km/h, squarely", 30.f, 3.f, 60.f, 45.f, 50.f},
                 Case{"a 30 degree bank at 40 km/h", 30.f, 3.f, 40.f, 30.f, 50.f},
                 Case{"a 45 degree bank at 60 km/h", 45.f, 3.f, 60.f, 20.f, 55.f}}) {
    SCOPED_TRACE(c.what);
    test::TrackFixture t;
    t.ready();
    embankment(t, 40.f, c.slope, c.rise);
    launch(t, {40.f, 0.f, 0.f}, c.angle, c.kmh, 8.f);
    float worst = 0.f;
    for (int i = 0; i < 300; ++i) {
      // Held at the speed, as a driver keeping the pedal down would.
      t.throttle(std::clamp((c.kmh - t.car().ForwardVelocity() * 3.6f) * 0.3f, -0.3f, 1.f));
      t.engine.tick(kFrame);
      worst = std::max(worst, leanFromUpright(t));
    }
    EXPECT_LT(worst, c.worstLean);
    EXPECT_GT(t.carObject().transform().up().y, 0.9f) << "on its wheels past the bank";
    for (const tr::CarWheel* w : t.car().wheels()) EXPECT_TRUE(w->grounded());
  }
}

TEST(CarAgainstRails, MetAtAnAngleARailSendsTheCarAlongItAndCostsSpeedByTheAngle) {
  struct Case {
    const char* what;
    float z;      // where the car's path meets the rail's line
    float angle;  // degrees off the rail's line
    float kmh;
    float offset;  // metres the path runs beside the rail's line, towards the road
  };
  // The rail runs from z = 150 to 350. Its end used to stop a car dead at any angle.
  for (Case c : {Case{"its side at 10 degrees", 250.f, 10.f, 100.f, 0.f},
                 Case{"its side at 30 degrees", 250.f, 30.f, 100.f, 0.f},
                 Case{"its end at 10 degrees", 150.f, 10.f, 100.f, 0.6f},
                 Case{"its end at 20 degrees", 150.f, 20.f, 60.f, 0.6f}}) {
    SCOPED_TRACE(c.what);
    test::TrackFixture t;
    t.ready();
    guardRail(t, 150.f, 350.f);
    tr::AudioSource& crash = t.component<tr::AudioSource>("CrashSound");
    launch(t, {kRailX - c.offset, 0.f, c.z}, c.angle, c.kmh, 14.f);
    t.throttle(0.f);
    const float before = speedKmh(t);
    float worst = 0.f;
    int i = 0;
    for (; i < 120 && crash.plays() == 0; ++i) t.engine.tick(kFrame);
    ASSERT_EQ(crash.plays(), 1) << "the hit is heard";
    EXPECT_LT(crash.volume, 0.8f) << "a glancing hit is not the loudest";
    for (int k = 0; k < 5; ++k) {
      t.engine.tick(kFrame);
      worst = std::max(worst, leanFromUpright(t));
    }
    const float expected = before * (1.f - c.angle / 90.f);
    EXPECT_NEAR(speedKmh(t), expected, 0.08f * before) << "before " << before;
    EXPECT_NEAR(yawOf(t.body().velocity()), 0.f, 5.f) << "going along the rail";
    // Not spun round by the corner (at 100 km/h, 20 degrees into the side once spun it 80).
    EXPECT_LT(std::abs(yawOf(t.carObject().transform().forward())), c.angle + 10.f);
    EXPECT_LT(t.carObject().transform().position().x, kRailX) << "on the road's side of it";
    EXPECT_LT(worst, 15.f) << "not thrown over";
    const float shaking = t.component<tr::CarCamera>("MainCamera").shakeLeft();
    EXPECT_GT(shaking, 0.f) << "the chase camera shakes";
    EXPECT_LE(shaking, crash.volume) << "by the knock, so less than for a crash straight on";
  }
}

TEST(CarAgainstRails, MetStraightOnARailStopsTheCarWithTheLoudestCrashAndAShake) {
  for (bool end : {false, true}) {
    SCOPED_TRACE(end ? "its end" : "its side");
    test::TrackFixture t;
    t.ready();
    guardRail(t, 150.f, 350.f);
    tr::AudioSource& crash = t.component<tr::AudioSource>("CrashSound");
    if (end) {
      launch(t, {kRailX, 0.f, 150.f}, 0.f, 80.f, 14.f);
    } else {
      launch(t, {kRailX, 0.f, 250.f}, 90.f, 80.f, 14.f);
    }
    t.throttle(0.f);
    tr::CarCamera& camera = t.component<tr::CarCamera>("MainCamera");
    for (int i = 0; i < 120 && crash.plays() == 0; ++i) t.engine.tick(kFrame);
    t.frames(2);
    EXPECT_GT(camera.shakeLeft(), 0.8f) << "a hard shake";
    t.seconds(1.5f);
    EXPECT_LT(speedKmh(t), 3.f);
    EXPECT_EQ(crash.plays(), 1);
    EXPECT_FLOAT_EQ(crash.volume, 1.f);
    EXPECT_EQ(camera.shakeLeft(), 0.f) << "and a short one";
    EXPECT_GT(t.carObject().transform().up().y, 0.9f);
  }
}
