// The built tracks in play: no way out of the world, and a bay a careful driver can stop in.
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "platform/physics.h"
#include "run_state/run_state.h"

using test::GameSceneFixture;

namespace {

struct Play {
  GameSceneFixture g;
  explicit Play(int level) : g(GameSceneFixture::Launch{.level = level}) {
    g.manager().helppanalshowornot();
    g.object("HelpPanel").setActive(false);
    g.object("TimeManager").setActive(true);
    g.seconds(0.5f);
  }
  tr::Rigidbody& body() { return *g.object("Car0").getComponent<tr::Rigidbody>(); }
};

}  // namespace

TEST(NoWayOut, AFallIntoWaterOffABridgeOrBelowTheWorldEndsTheRunOnce) {
  struct Case {
    const char* what;
    int level;
    tr::Vec3 at;
  };
  const Case cases[] = {
      {"the country's river under the bridge", 8, {25.f, -16.f, 30.f}},
      {"the city's river beside a bridge", 3, {-100.f, -3.5f, 220.f}},
      {"the mountain lake", 29, {-900.f, 21.f, -400.f}},
      {"below the world", 1, {0.f, -300.f, 0.f}},
  };
  for (const Case& c : cases) {
    Play r(c.level);
    EXPECT_FALSE(runState().progressbutton) << c.what;
    r.body().teleport(c.at, tr::math::identity());
    r.g.seconds(1.f);
    EXPECT_TRUE(runState().progressbutton) << c.what << ": the run ends";
    EXPECT_EQ(r.g.events("Fail").size(), 1u) << c.what << ": once";
  }
}

TEST(NoWayOut, DrivingOverTheBridgeEndsNothing) {
  Play r(8);
  r.g.engine.input().setAxis("Vertical", 1.f);
  r.g.seconds(18.f);
  EXPECT_FALSE(runState().progressbutton) << "the deck is above its zone";
  EXPECT_GT(r.g.object("Car0").transform().position().x, 160.f) << "and the car is across";
}

// The bay of level 16: a stop with the car's middle within 0.8 m sideways and 1.3 m lengthways
// of the bay's middle parks; further out it does not.
TEST(Bay, AStopInsideThePaintedBayParksAndOneOutsideDoesNot) {
  struct Case {
    float sideways, lengthways;
    bool parks;
  };
  for (Case c : {Case{0.f, 0.f, true}, Case{0.6f, 1.f, true}, Case{-0.6f, -1.f, true},
                 Case{1.1f, 0.f, false}, Case{0.f, 1.8f, false}}) {
    Play r(16);
    const tr::Transform& bay =
        r.g.engine.findAny("CheckPoints/Level16/ParkingTriggerBay")->transform();
    const tr::Vec3 right{bay.forward().z, 0.f, -bay.forward().x};
    r.body().teleport(bay.position() + right * c.sideways + bay.forward() * c.lengthways +
                          tr::Vec3(0.f, 0.3f, 0.f),
                      bay.rotation());
    r.g.seconds(1.5f);
    EXPECT_EQ(runState().levelcompleted, c.parks) << c.sideways << ", " << c.lengthways;
  }
}
