// SPDX-License-Identifier: MIT
// The autopilot's route follower, speed planner and stop planner at the wheel of the test
// track's car, on routes laid over its wide field.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/test_track.h"
#include "autopilot/driver.h"

namespace {

struct Drive {
  float worstOffset = 0.f;
  float finalSpeed = 0.f;
  tr::Vec3 finalPosition{0.f};
  bool stayedUpright = true;
};

Drive drive(test::TrackFixture& t, autopilot::Route route, float seconds, autopilot::Hands hands) {
  autopilot::Driver driver(t.engine, route, autopilot::Driving::FollowRoute, hands);
  autopilot::RoutePath path(route.waypoints);
  Drive d;
  for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
    // The driver acts before the tick, so this frame already runs on its input.
    driver.beforeFrame();
    t.engine.tick(1.f / 60.f);
    const tr::Vec3 p = t.carObject().transform().position();
    // The driver's progress tells the projection where on the route to look, which keeps the two
    // legs of the hairpin from being confused.
    const float along = path.project(p, driver.progress());
    // The first and last five metres are left out of the worst offset, so pulling away and running
    // off the end do not count as poor following.
    if (along > 5.f && along < path.length() - 5.f) {
      d.worstOffset =
          std::max(d.worstOffset, glm::distance(tr::Vec3(p.x, 0.f, p.z), path.pointAt(along)));
    }
    // The y of the car's up vector is the cosine of its lean, so 0.8 allows about 37 degrees. One
    // frame beyond that leaves the flag false for good.
    d.stayedUpright &= t.carObject().transform().up().y > 0.8f;
    if (along > path.length() + 2.f) break;  // the field ends not far past some routes
  }
  d.finalSpeed = t.car().ForwardVelocity();
  d.finalPosition = t.carObject().transform().position();
  return d;
}

std::vector<tr::Vec3> sCurve() {
  std::vector<tr::Vec3> p;
  // Steps of 8 m give 51 points. The sine swings 30 m to each side and repeats every 283 m or so,
  // and its tightest bends, at the peaks, have a radius of about 67 m.
  for (float z = -500.f; z <= -100.f; z += 8.f) {
    p.push_back({30.f * std::sin((z + 500.f) / 45.f), 0.f, z});
  }
  return p;
}

std::vector<tr::Vec3> hairpin() {
  std::vector<tr::Vec3> p{{0.f, 0.f, -500.f}, {0.f, 0.f, -380.f}};
  for (int k = 1; k <= 12; ++k) {
    // Twelve chords of 15 degrees make a half circle of 14 m radius about (14, -380): halfway, at
    // k = 6, the point is (14, -366), and the last one is (28, -380), where the way back begins.
    const float a = 3.14159265f * static_cast<float>(k) / 12.f;
    p.push_back({14.f - 14.f * std::cos(a), 0.f, -380.f + 14.f * std::sin(a)});
  }
  p.push_back({28.f, 0.f, -500.f});
  return p;
}

}  // namespace

TEST(AutopilotDriving, FollowsBendsAndAHairpinCloselyAtSpeedOnTheAxesOrTheKeys) {
  using autopilot::Hands;
  struct Case {
    const char* name;
    std::vector<tr::Vec3> waypoints;
    float seconds;
    float within;
    Hands hands;
  };
  for (const Case& c : {Case{"s-curve", sCurve(), 30.f, 1.5f, Hands::Axes},
                        Case{"hairpin", hairpin(), 30.f, 2.f, Hands::Axes},
                        Case{"s-curve on the keys", sCurve(), 30.f, 1.5f, Hands::Keys},
                        Case{"hairpin on the keys", hairpin(), 30.f, 2.f, Hands::Keys}}) {
    SCOPED_TRACE(c.name);
    test::TrackFixture t;
    t.ready();  // the test track's camera never offers the help panel's OK
    t.place({0.f, 0.3f, -500.f});
    autopilot::Route route;
    route.waypoints = c.waypoints;
    Drive d = drive(t, route, c.seconds, c.hands);
    EXPECT_LT(d.worstOffset, c.within);
    EXPECT_TRUE(d.stayedUpright);
    autopilot::RoutePath path(c.waypoints);
    // Projection runs on past the end, so a result above the length means the goal was passed.
    // Searching from 30 m before the end keeps the position on the last leg.
    EXPECT_GT(path.project(d.finalPosition, path.length() - 30.f), path.length())
        << "it went the whole way";
  }
}

TEST(AutopilotDriving, StopsAtAStopPlaceAndStaysThereOnTheAxesOrTheKeys) {
  struct Case {
    autopilot::Hands hands;
    float within;  // keys, a quarter of a second late, park less finely
  };
  for (Case c : {Case{autopilot::Hands::Axes, 0.3f}, Case{autopilot::Hands::Keys, 0.5f}}) {
    for (float distance : {25.f, 60.f, 180.f}) {
      SCOPED_TRACE(c.hands == autopilot::Hands::Keys ? "keys" : "axes");
      test::TrackFixture t;
      t.ready();  // the test track's camera never offers the help panel's OK
      t.place({0.f, 0.3f, -500.f});
      const tr::Vec3 bay{0.f, 0.f, -500.f + distance};
      autopilot::Route route;
      // The route goes on 20 m beyond the bay, so a car at rest there was halted by the stop place
      // and not by the end of the route.
      route.waypoints = {{0.f, 0.f, -500.f}, bay, bay + tr::Vec3(0.f, 0.f, 20.f)};
      route.stops.push_back({autopilot::StopPlace::Kind::Parking, bay});
      Drive d = drive(t, route, 25.f, c.hands);
      EXPECT_NEAR(d.finalPosition.z, bay.z, c.within) << distance << " m away";
      EXPECT_NEAR(d.finalPosition.x, bay.x, c.within);
      EXPECT_EQ(t.car().ForwardVelocity(), 0.f) << "at rest, so a bay counts it as parked";
      EXPECT_TRUE(t.car().frozen());
    }
  }
}
