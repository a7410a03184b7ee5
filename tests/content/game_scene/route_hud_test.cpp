// SPDX-License-Identifier: MIT
// The way to go in the built game scene, on a level of each environment, with the real car:
// the map points along the route, and "TURN BACK" comes up once the car has been driven back
// along it for 2 s, and goes when the car is turned round.
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/game_scene.h"
#include "content/level_content.h"
#include "level_play/route_map.h"
#include "platform/physics.h"

using test::GameSceneFixture;

namespace {

struct Drive {
  GameSceneFixture g;
  const content::LevelContent& l;
  explicit Drive(int level)
      : g(GameSceneFixture::Launch{.level = level}),
        l(*content::LevelCatalogue::shared().level(level)) {
    g.manager().helppanalshowornot();
    g.object("HelpPanel").setActive(false);
    g.seconds(0.5f);
  }
  // The car stood on the route `metres` from the start, facing along it or back.
  void place(float metres, bool back) {
    const content::Spot s = l.along(metres);
    g.object("Car0").getComponent<tr::Rigidbody>()->teleport(
        s.position + tr::Vec3(0.f, 0.6f, 0.f),
        tr::math::lookRotation(back ? -s.forward : s.forward));
    g.frames(2);
  }
  bool turnBack() { return g.on("TurnBackNotice"); }
  float bearing() { return g.component<RouteMap>("RouteMapper").bearing(); }
};

}  // namespace

TEST(RouteHud, OnEveryEnvironmentTurnBackFollowsTwoSecondsDrivenAgainstTheRoute) {
  for (int level : {1, 20, 22}) {  // the mountain, the city, the country
    SCOPED_TRACE("level " + std::to_string(level));
    Drive r(level);
    EXPECT_TRUE(r.g.on("RouteMap"));
    r.place(90.f, true);
    EXPECT_GT(std::fabs(r.bearing()), 150.f) << "the route lies behind";
    r.g.engine.input().setAxis("Vertical", 1.f);  // which starts the countdown too
    r.g.seconds(1.6f);
    EXPECT_FALSE(r.turnBack()) << "not after under 2 s";
    r.g.seconds(1.4f);
    EXPECT_TRUE(r.turnBack()) << "after 3 s of throttle back along the route";
    r.place(60.f, false);
    EXPECT_FALSE(r.turnBack()) << "turned round";
    EXPECT_LT(std::fabs(r.bearing()), 10.f) << "the route lies ahead";
    r.g.seconds(3.f);
    EXPECT_FALSE(r.turnBack()) << "driving on along the route";
  }
}

TEST(RouteHud, AFreeRideHasNoMapAndNoTurnBack) {
  GameSceneFixture g(GameSceneFixture::Launch{.level = 1, .mode = 1});
  g.manager().helppanalshowornot();
  g.object("HelpPanel").setActive(false);
  g.seconds(1.f);
  EXPECT_FALSE(g.on("RouteMap"));
  EXPECT_FALSE(g.on("TurnBackNotice"));
  EXPECT_EQ(g.text("DistanceText"), "");
}
