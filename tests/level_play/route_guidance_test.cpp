// SPDX-License-Identifier: MIT
// The way to go on the HUD, on a small fixture: a route north then east, a car the test moves
// by hand, and the turn-back watch and the map reading them.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/null_game_scene.h"
#include "level_play/route_map.h"
#include "level_play/turn_back_watch.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run_state/run_state.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct CarHolder : tr::WithSurface<CarHolder>, test::NullGameScene {
  static constexpr const char* kType = "GameSceneManager";
  tr::ObjectRef car;
  tr::GameObject* playerCar() const override { return car.get(); }
  static void describe(auto&) {}
};

// 200 m north from the origin, then 200 m east, a waypoint every 4 m.
std::vector<tr::Vec3> northThenEast() {
  std::vector<tr::Vec3> r;
  for (float z = 0.f; z <= 200.f; z += 4.f) r.push_back({0.f, 0.f, z});
  for (float x = 4.f; x <= 200.f; x += 4.f) r.push_back({x, 0.f, 200.f});
  return r;
}

tr::Quat facing(tr::Vec3 direction) {
  return tr::math::lookRotation(glm::normalize(direction));
}

struct Guidance : ::testing::Test {
  tr::Engine engine;
  tr::GameObject* car = nullptr;
  tr::GameObject* notice = nullptr;
  TurnBackWatch* watch = nullptr;
  RouteMap* map = nullptr;

  void SetUp() override {
    engine.setRenderHook([] {});  // frames are drawn: the map places its dots
    engine.catalogue().add("Main", [this](tr::Scene& s) {
      tr::GameObject& manager = s.createObject("GameSceneManager");
      car = &s.createObject("Car");
      manager.addComponent<CarHolder>().car = car;
      tr::GameObject& hud = s.createObject("Canvas");
      hud.addComponent<tr::Canvas>();
      notice = &s.createObject("TurnBackNotice", &hud);
      notice->addComponent<tr::RectTransform>();
      notice->setActive(false);
      watch = &s.createObject("TurnBackWatch").addComponent<TurnBackWatch>();
      watch->gameSceneManagerObj = &manager;
      watch->notice = notice;
      watch->route = northThenEast();
      tr::GameObject& panel = s.createObject("RouteMap", &hud);
      panel.addComponent<tr::RectTransform>();
      map = &s.createObject("RouteMapper").addComponent<RouteMap>();
      map->gameSceneManagerObj = &manager;
      map->panel = &panel;
      map->route = northThenEast();
      for (int k = 0; k < 40; ++k) {
        tr::GameObject& dot = s.createObject("Way", &panel);
        dot.addComponent<tr::RectTransform>();
        map->routeDots.emplace_back(&dot);
      }
      tr::GameObject& goal = s.createObject("Goal", &panel);
      goal.addComponent<tr::RectTransform>();
      map->goal = &goal;
    });
    start();
  }
  // A timed level whose countdown has started.
  void start() {
    runState() = RunState{};
    runState().mode = 2;
    runState().isWrongtittleShow = true;
    engine.scenes().loadScene("Main");
    engine.tick(kFrame);
  }

  // The car put somewhere, and two frames for the watch and the map to see it (at least one
  // physics step).
  void put(tr::Vec3 at, tr::Vec3 heading) {
    car->transform().setPosition(at);
    car->transform().setRotation(facing(heading));
    engine.tick(kFrame);
    engine.tick(kFrame);
  }
  // The car driven for `seconds` at `speed` along its heading (negative: backing up).
  void drive(float seconds, float speed) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      car->transform().setPosition(car->transform().position() +
                                   car->transform().forward() * (speed * kFrame));
      engine.tick(kFrame);
    }
  }
  bool turnBackShown() const { return notice->activeSelf(); }
};

}  // namespace

TEST_F(Guidance, TurnBackComesAfterTwoSecondsAgainstTheRouteStaysThroughAStopAndGoesWhenTurned) {
  put({0.f, 0.f, 20.f}, {0.f, 0.f, 1.f});
  drive(3.f, 15.f);
  EXPECT_FALSE(turnBackShown()) << "driving along the route";
  put(car->transform().position(), {0.f, 0.f, -1.f});
  drive(1.8f, 12.f);
  EXPECT_FALSE(turnBackShown()) << "1.8 s against the route is not yet 2 s";
  drive(0.3f, 12.f);
  EXPECT_TRUE(turnBackShown()) << "2.1 s against the route";
  drive(2.f, 0.f);
  EXPECT_TRUE(turnBackShown()) << "a stop still faces the wrong way";
  put(car->transform().position(), {0.3f, 0.f, 1.f});
  EXPECT_FALSE(turnBackShown()) << "turned round, it goes at once";
  put(car->transform().position(), {0.f, 0.f, -1.f});
  drive(1.5f, 12.f);
  EXPECT_FALSE(turnBackShown()) << "turning round started the count again";
}

TEST_F(Guidance, TurnBackFollowsTheRouteRoundItsCorner) {
  // Westward on the east leg is against the route there, though the start lies south.
  put({150.f, 0.f, 200.f}, {-1.f, 0.f, 0.f});
  drive(2.5f, 12.f);
  EXPECT_TRUE(turnBackShown());
  put({60.f, 0.f, 200.f}, {1.f, 0.f, 0.f});
  drive(2.5f, 12.f);
  EXPECT_FALSE(turnBackShown());
}

TEST_F(Guidance, NoTurnBackWhenBackingUpFacingOnOrOutsideARunningLevel) {
  struct Case {
    const char* what;
    void (*arrange)();
    tr::Vec3 heading;
    float speed;
  };
  const Case cases[] = {
      {"backing up while facing along the route", [] {}, {0.f, 0.f, 1.f}, -6.f},
      {"before the countdown starts",
       [] { runState().isWrongtittleShow = false; },
       {0.f, 0.f, -1.f},
       12.f},
      {"once the run is over", [] { runState().progressbutton = true; }, {0.f, 0.f, -1.f}, 12.f},
      {"once the level is completed",
       [] { runState().levelcompleted = true; },
       {0.f, 0.f, -1.f},
       12.f},
      {"in a free ride", [] { runState().mode = 1; }, {0.f, 0.f, -1.f}, 12.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    c.arrange();
    put({0.f, 0.f, 150.f}, c.heading);
    drive(3.f, c.speed);
    EXPECT_FALSE(turnBackShown());
    EXPECT_EQ(watch->against, 0.f);
  }
}

// The map turns with the car, up the way it faces: the route ahead shows on the side it goes,
// and the bearing points to it.
TEST_F(Guidance, TheMapPointsAlongTheRouteFromWhereverTheCarFaces) {
  struct Case {
    const char* what;
    tr::Vec3 at, heading;
    float bearing;  // degrees, right positive
    float tolerance;
  };
  const Case cases[] = {
      {"on the route facing along it", {0.f, 0.f, 40.f}, {0.f, 0.f, 1.f}, 0.f, 5.f},
      {"facing east where the route goes north", {0.f, 0.f, 40.f}, {1.f, 0.f, 0.f}, -90.f, 5.f},
      {"facing west there", {0.f, 0.f, 40.f}, {-1.f, 0.f, 0.f}, 90.f, 5.f},
      {"facing back toward the start", {0.f, 0.f, 40.f}, {0.f, 0.f, -1.f}, 180.f, 5.f},
      {"off the road to the route's left", {-30.f, 0.f, 40.f}, {0.f, 0.f, 1.f}, 37.f, 5.f},
      {"coming up to the corner", {0.f, 0.f, 180.f}, {0.f, 0.f, 1.f}, 45.f, 8.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.at, c.heading);
    const float off = std::remainder(map->bearing() - c.bearing, 360.f);
    EXPECT_NEAR(off, 0.f, c.tolerance) << "bearing " << map->bearing();
    // The dots of the route a little ahead lie the way the bearing says.
    const float a = c.bearing * 3.14159265f / 180.f;
    const tr::Vec2 way{std::sin(a), std::cos(a)};
    int shown = 0, thatWay = 0;
    for (const tr::ObjectRef& d : map->routeDots) {
      if (!d.get()->activeSelf()) continue;
      const tr::Vec2 p = d.get()->getComponent<tr::RectTransform>()->anchoredPosition;
      ++shown;
      if (glm::dot(p, way) > 0.f) ++thatWay;
      EXPECT_LE(glm::length(p), map->radius) << "a dot outside the map";
    }
    EXPECT_GT(shown, 10);
    EXPECT_GT(thatWay, shown / 2) << shown << " dots";
  }
}

TEST_F(Guidance, TheGoalStandsOnTheMapsRimWhileItIsOffTheMap) {
  put({0.f, 0.f, 10.f}, {0.f, 0.f, 1.f});
  const tr::Vec2 far = map->goal.get()->getComponent<tr::RectTransform>()->anchoredPosition;
  EXPECT_NEAR(glm::length(far), map->radius - 14.f, 0.5f);
  EXPECT_GT(far.x, 0.f) << "the goal lies north-east, ahead and to the right";
  EXPECT_GT(far.y, 0.f);
  put({150.f, 0.f, 200.f}, {1.f, 0.f, 0.f});
  const tr::Vec2 near = map->goal.get()->getComponent<tr::RectTransform>()->anchoredPosition;
  EXPECT_NEAR(near.y, 50.f * map->radius / map->metres, 0.5f) << "50 m dead ahead";
  EXPECT_NEAR(near.x, 0.f, 0.5f);
}

TEST_F(Guidance, TheMapIsHiddenWithoutARouteAndOnceTheRunIsOver) {
  put({0.f, 0.f, 10.f}, {0.f, 0.f, 1.f});
  EXPECT_TRUE(map->panel.get()->activeSelf());
  runState().progressbutton = true;
  engine.tick(kFrame);
  EXPECT_FALSE(map->panel.get()->activeSelf());
  runState().progressbutton = false;
  map->route.clear();  // a free ride
  engine.tick(kFrame);
  EXPECT_FALSE(map->panel.get()->activeSelf());
}
