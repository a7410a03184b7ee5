// SPDX-License-Identifier: MIT
// The signs a level's route gets, in the built game scene, against the tracks' own design:
// a warning on the right-hand verge before every sharp bend and every junction the route turns
// at, chevrons round the outside, every sign facing the driver coming up and none on a road;
// gentle bends get none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/game_scene.h"
#include "content/level_content.h"
#include "platform/render.h"

using test::GameSceneFixture;

namespace {

// A turn as the track files lay it out: on `road`, between two of its metres, in the direction
// the level drives it.
struct Turn {
  const char* road;
  float entry, exit;  // road metres, in driving order
  bool right;
  bool junction;  // the route leaves `road` at `exit` onto another
};

struct Signed {
  int level;
  std::vector<Turn> turns;
};

// Where a point lies against a road: metres along it, metres to the right of the direction the
// level drives it, and that direction there.
struct Against {
  float metres = 0.f;
  float right = 0.f;
  float fromCentre = 1e9f;
  tr::Vec3 driving{0.f};
};

Against against(const content::Road& road, tr::Vec3 p, bool backwards) {
  Against best;
  for (const content::RoadPoint& q : road.points) {
    const tr::Vec3 d{p.x - q.position.x, 0.f, p.z - q.position.z};
    const float distance = glm::length(d);
    if (distance < best.fromCentre) {
      const tr::Vec3 forward = backwards ? -q.forward : q.forward;
      best = {q.distance, glm::dot(d, content::Road::right(forward)), distance, forward};
    }
  }
  return best;
}

struct Sign {
  std::string kind;
  tr::Vec3 at;
  tr::Vec3 facing;
};

std::vector<Sign> signsOf(GameSceneFixture& g, int level) {
  std::vector<Sign> out;
  tr::GameObject& root = g.object("CheckPoints/Level" + std::to_string(level) + "/RouteSigns");
  EXPECT_TRUE(root.activeInHierarchy()) << "the level's signs are up";
  for (const auto& c : root.children()) {
    if (c->getComponent<tr::MeshRenderer>()) continue;  // their looks
    out.push_back({c->name(), c->transform().position(), c->transform().forward()});
  }
  return out;
}

bool isWarning(const Sign& s) {
  return s.kind == "BendSign" || s.kind == "TurnSign";
}

}  // namespace

TEST(RouteSigns, EverySharpBendAndTurningJunctionIsSignedAheadAndRoundItsOutside) {
  // Mountain: two hairpins; two 90° bends and a junction onto the lake road; 110° and 70°
  // bends on the way down (the pass's 50° and 25° bends and the lake road's 30° ones are
  // gentle). Country: an S of two 25° bends onto the bridge, a left and a right onto Farm.
  // City: a right from A2 onto S3.
  const Signed levels[] = {
      {1, {{"Pass", 660.f, 716.f, false, false}, {"Pass", 876.f, 933.f, true, false}}},
      {11,
       {{"Pass", 1133.f, 1211.f, true, false},
        {"Pass", 1351.f, 1430.f, false, false},
        {"Pass", 1500.f, 1510.f, false, true}}},
      {14,
       {{"Pass", 2028.f, 2086.f, true, false},
        {"Pass", 2266.f, 2323.f, false, false},
        {"Pass", 2543.f, 2617.f, false, false},
        {"Pass", 2777.f, 2850.f, true, false}}},
      {8, {}},
      {10, {{"Church", 1140.f, 1150.f, false, true}}},
      {22, {{"Mill", 1140.f, 1150.f, true, true}}},
      {5, {{"A2", 290.f, 300.f, true, true}}},
  };
  for (const Signed& expected : levels) {
    SCOPED_TRACE("level " + std::to_string(expected.level));
    GameSceneFixture g(GameSceneFixture::Launch{.level = expected.level});
    const content::LevelContent& l = *content::LevelCatalogue::shared().level(expected.level);
    const content::Track& track = *content::LevelCatalogue::shared().track(l.environment);
    const std::vector<Sign> signs = signsOf(g, expected.level);
    int warnings = 0;
    for (const Sign& s : signs) {
      warnings += isWarning(s) ? 1 : 0;
      for (const content::Road& r : track.roads) {
        EXPECT_GT(against(r, s.at, false).fromCentre, r.width / 2.f)
            << s.kind << " on the carriageway of " << r.name;
      }
    }
    EXPECT_EQ(warnings, static_cast<int>(expected.turns.size())) << "one warning a turn";
    for (const Turn& t : expected.turns) {
      SCOPED_TRACE(std::string(t.road) + " at " + std::to_string(t.entry));
      const content::Road& road = *track.road(t.road);
      const bool backwards = t.exit < t.entry;
      int ahead = 0, outside = 0;
      for (const Sign& s : signs) {
        const Against a = against(road, s.at, backwards);
        const float before = backwards ? a.metres - t.entry : t.entry - a.metres;
        if (isWarning(s) && before >= 15.f && before <= 70.f) {
          ++ahead;
          EXPECT_EQ(s.kind, t.junction ? "TurnSign" : "BendSign");
          EXPECT_GT(a.right, road.width / 2.f) << "on the right-hand verge";
          EXPECT_LT(glm::dot(s.facing, a.driving), -0.9f) << "facing the driver coming up";
        }
        const bool round =
            t.junction
                ? s.kind == "CornerChevron" && a.fromCentre < 30.f && std::fabs(before) < 30.f
                : s.kind == "Chevron" && before <= 2.f &&
                      -before <= std::fabs(t.exit - t.entry) + 2.f && a.fromCentre < road.width;
        if (round) {
          ++outside;
          EXPECT_LT(glm::dot(s.facing, a.driving), 0.f) << "facing back toward the approach";
          if (!t.junction) {
            EXPECT_EQ(a.right > 0.f, !t.right) << "on the outside of the bend";
          }
        }
      }
      EXPECT_EQ(ahead, 1) << "a warning 15 to 70 m ahead of the turn";
      EXPECT_GE(outside, t.junction ? 1 : 3) << "chevrons round the turn";
    }
  }
}
