// SPDX-License-Identifier: MIT
// The hazard watch on a bare straight road: it must see what is active each frame, though it finds
// the tagged objects only once, and find them again after one of them is destroyed.
#include <gtest/gtest.h>

#include "autopilot/hazard_watch.h"
#include "platform/physics.h"

namespace {

struct Road : testing::Test {
  tr::Engine engine;
  autopilot::RoutePath path{{{0.f, 0.f, 0.f}, {0.f, 0.f, 200.f}}};
  // Built from the path, which has to be declared first because members are initialised in order
  // of declaration.
  autopilot::HazardWatch watch{path};
  tr::GameObject* car = nullptr;

  void SetUp() override {
    engine.catalogue().add("Road", [](tr::Scene&) {});
    engine.scenes().loadScene("Road");
    car = &engine.createObject("Car");
  }
  tr::GameObject& tagged(const char* name, const char* tag, tr::Vec3 at, bool solid = false) {
    tr::GameObject& o = engine.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    if (solid) o.addComponent<tr::Collider>({.shape = tr::BoxShape{tr::Vec3(2.f, 1.5f, 4.f)}});
    return o;
  }
  autopilot::HazardAdvice look() {
    // The tick lets changes made by the test take effect before the watch looks. The car is not
    // moved and the arguments stay the same, so a different cap can only come from the tagged
    // objects.
    engine.tick(1.f / 60.f);
    return watch.look(engine, *car, 0.f, 10.f);
  }
};

TEST_F(Road, StopsForTheLampThatIsLitNowThoughTheOtherWasLitWhenItFirstLooked) {
  tagged("Line", "TrafficSignalBreak", {0.f, 0.f, 30.f});
  tr::GameObject& red = tagged("Red", "RedLightGameCar", {3.f, 0.f, 30.f});
  tr::GameObject& green = tagged("Green", "GreenLightGamecar", {3.f, 0.f, 30.f});
  // Red is put out before the first look, so a watch that kept only the active objects it found
  // would miss it later.
  red.setActive(false);
  EXPECT_GT(look().speedCap, 1e8f) << "green and far from the line: on it goes";
  red.setActive(true);
  green.setActive(false);
  EXPECT_LT(look().speedCap, 20.f) << "red now: it plans a stop short of the line";
  red.setActive(false);
  EXPECT_GT(look().speedCap, 1e8f);
}

TEST_F(Road, SeesAnObstacleOnlyWhileActiveAndFindsTheNextAfterOneIsDestroyed) {
  tr::GameObject& first = tagged("Stone", "GameOverLayer1", {0.f, 0.f, 30.f}, true);
  // Kept only to be destroyed later; at 150 m it must not bring the cap down itself, as the look
  // after the stone is gone shows.
  tr::GameObject& spare = tagged("Spare", "CarCollision1", {0.f, 0.f, 150.f}, true);  // far off
  first.setActive(false);
  EXPECT_GT(look().speedCap, 1e8f) << "put away: not on this road";
  first.setActive(true);
  const float capped = look().speedCap;
  EXPECT_LT(capped, 1e8f) << "standing in the lane: slowed for";
  engine.destroy(&first);
  EXPECT_GT(look().speedCap, 1e8f) << "destroyed: gone";
  tagged("Traffic", "CarCollision", {0.f, 0.f, 25.f}, true);
  // No look comes between making the traffic and this, so the destruction is what has to set off
  // the new search.
  engine.destroy(&spare);
  EXPECT_LT(look().speedCap, 1e8f) << "one made since, found when the spare was destroyed";
}

}  // namespace
