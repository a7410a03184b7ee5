// SPDX-License-Identifier: MIT
// The built tracks in play: no way out of the world, and a bay a careful driver can stop in.
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "content/level_content.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "run_state/run_state.h"
#include "track/player_car_rules.h"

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

TEST(NoWayOut, AFallIntoWaterOffABridgeDownADropOrBelowTheWorldEndsTheRunOnceAndSaysWhere) {
  struct Case {
    const char* what;
    int level;
    tr::Vec3 at;
    const char* line;  // what the game-over panel says
  };
  const Case cases[] = {
      {"the country's river under the bridge", 8, {25.f, -16.f, 30.f}, "You drove into the water."},
      {"the city's river beside a bridge", 3, {-100.f, -3.5f, 220.f}, "You drove into the water."},
      {"the mountain lake", 29, {-900.f, 21.f, -400.f}, "You drove into the water."},
      {"a drop beside the mountain pass", 1, {-27.f, 10.f, 826.f}, "You fell off the road."},
      {"below the world", 1, {0.f, -300.f, 0.f}, "You fell off the road."},
  };
  for (const Case& c : cases) {
    Play r(c.level);
    EXPECT_FALSE(runState().progressbutton) << c.what;
    r.body().teleport(c.at, tr::math::identity());
    r.g.seconds(1.f);
    EXPECT_TRUE(runState().progressbutton) << c.what << ": the run ends";
    EXPECT_EQ(r.g.events("Fail").size(), 1u) << c.what << ": once";
    EXPECT_EQ(r.g.text("GameOverCause"), c.line) << c.what;
    // Into the water, a splash; a fall onto the ground, none.
    const bool water = std::string(c.line) == "You drove into the water.";
    EXPECT_EQ(r.g.object("Splash").getComponent<tr::AudioSource>()->plays(), water ? 1 : 0)
        << c.what;
  }
}

TEST(NoWayOut, DrivingOverTheBridgeEndsNothing) {
  Play r(8);
  // From the straight past the bends, lined up with the deck.
  const content::Spot before = content::LevelCatalogue::shared().level(8)->along(160.f);
  r.body().teleport(before.position + tr::Vec3(0.f, 0.6f, 0.f),
                    tr::math::lookRotation(before.forward));
  r.g.engine.input().setAxis("Vertical", 1.f);
  bool onDeck = false;  // heard as a bridge's deck under the wheels
  for (int i = 0; i < 18 * 60; ++i) {
    r.g.frames(1);
    onDeck = onDeck || r.g.object("RollDeck").getComponent<tr::AudioSource>()->isPlaying();
  }
  EXPECT_TRUE(onDeck);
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

// The city's one-way markers, over the route of every city level that checks the way: a car
// facing on along the route never sees the wrong-way warning (except with its middle in the
// 2 mm skin of a marker's plain box, where the probe no longer sees that box), and a car facing
// back past any marker does. Before, the probe saw the "Sidewall" marker from the 2 m between
// the two of a pair, and level 6's pickup bay stood there.
TEST(WrongWay, ACarFacingOnAlongTheRouteNeverSeesTheWarningAndOneFacingBackDoes) {
  const content::LevelCatalogue& levels = content::LevelCatalogue::shared();
  for (int n : {4, 5, 6, 7, 12, 16, 20, 24, 28}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const content::LevelContent& l = *levels.level(n);
    Play r(n);
    tr::GameObject& car = r.g.object("Car0");
    auto& rules = *car.getComponent<PlayerCarRules>();
    tr::GameObject* warning = rules.wrongturnImage.get();
    ASSERT_NE(warning, nullptr);
    tr::RayQuery probe;
    probe.maxDistance = PlayerCarRules::kWrongWayProbe;
    probe.layerMask = tr::PhysicsLayers::mask({"WrongPath"});
    probe.hitTriggers = true;
    probe.ignore = &car;
    auto warnedAt = [&](tr::Vec3 at, tr::Vec3 ahead) {
      car.transform().setPosition(at);
      car.transform().setRotation(tr::math::lookRotation(ahead));
      warning->setActive(false);
      rules.CheckIfRayCastHit();
      return warning->activeSelf();
    };
    const tr::Vec3 lift{0.f, 0.2f, 0.f};
    for (float at = 0.f; at < l.length; at += 0.1f) {
      const content::Spot s = l.along(at);
      if (!warnedAt(s.position + lift, s.forward)) continue;
      const auto hit = r.g.engine.physics().raycast(car.transform().position(), rules.fwd, probe);
      ASSERT_TRUE(hit.has_value());
      EXPECT_LT(hit->distance, 0.003f) << "facing on at " << at << " m the probe meets "
                                       << hit->object->name() << " " << hit->distance << " m ahead";
    }
    int markers = 0;
    const auto set = static_cast<std::size_t>(n - 1);
    for (tr::GameObject* m : r.g.object("CityWrongPoints").child(set)->children()) {
      if (m->name() != "WrongWayBack") continue;
      ++markers;
      const tr::Transform& t = m->transform();
      const tr::Vec3 past = t.position() + t.forward() * 10.f;
      EXPECT_TRUE(warnedAt({past.x, l.along(0.f).position.y + 0.2f, past.z}, -t.forward()))
          << "a car facing back 10 m past the marker at " << t.position().x << ", "
          << t.position().z;
    }
    EXPECT_GT(markers, 0);
  }
}

// Tree trunks and rocks stop the chase camera's view and nothing else: a cast that names their
// layer meets a trunk, a plain ray passes it, and the car drives through it as through the
// foliage.
TEST(ViewBlockers, ATrunkStopsTheCamerasViewAndTheCarDrivesThroughIt) {
  for (int level : {1, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play r(level);
    const tr::Collider* blockers = nullptr;
    r.g.engine.forEachObject([&](tr::GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (const tr::Collider* c : o.getComponents<tr::Collider>()) {
        if (c->layer() == tr::PhysicsLayers::kCameraBlock) blockers = c;
      }
    });
    ASSERT_NE(blockers, nullptr);
    const auto& mesh = std::get<tr::TriangleMeshShape>(blockers->shape()).mesh;
    // The first prop is a tree: its trunk, a four-sided prism, comes first.
    ASSERT_GE(mesh->vertices.size(), 28u);
    tr::Vec3 axis(0.f), low(1e9f);
    for (std::size_t i = 0; i < 28; ++i) {
      axis += mesh->vertices[i] / 28.f;
      low = glm::min(low, mesh->vertices[i]);
    }
    const tr::Vec3 trunk{axis.x, low.y + 1.1f, axis.z};
    const tr::Vec3 side{1.f, 0.f, 0.f};
    const tr::PhysicsWorld& w = r.g.engine.physics();
    auto seen = w.sphereCast(trunk - side * 6.f, 0.3f, side,
                             {.maxDistance = 6.f, .layerMask = tr::PhysicsLayers::kAll});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->collider, blockers);
    auto ray = w.raycast(trunk - side * 6.f, side, {.maxDistance = 12.f});
    EXPECT_TRUE(!ray || ray->collider != blockers) << "a plain ray passes it";

    const tr::Vec3 start = trunk - side * 10.f;
    auto ground = w.raycast(start + tr::Vec3(0.f, 20.f, 0.f), {0.f, -1.f, 0.f});
    ASSERT_TRUE(ground);
    r.body().teleport(ground->point + tr::Vec3(0.f, 0.6f, 0.f), tr::math::lookRotation(side));
    r.g.engine.input().setAxis("Vertical", 1.f);
    r.g.seconds(5.f);
    EXPECT_GT(r.g.object("Car0").transform().position().x, trunk.x + 3.f) << "driven through";
  }
}
