// SPDX-License-Identifier: MIT
#include "level_play/ghost_car.h"

#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "../support/temp_dir.h"
#include "platform/world_hash.h"
#include "services/replay_shelf.h"

using test::GameSceneFixture;

namespace {

// Checks the ghost, a car that replays the best run kept on the player's shelf: its pose between
// kept poses, its start with the countdown, its switch, and that it leaves the run itself
// unchanged. Shelf opens the session's replay shelf in a temporary directory and keeps one run
// there. It must stand before the fixture, whose scene picks that run up as it loads.
GhostPose at(float x) {
  GhostPose p;
  p.position = {x, 0.f, 0.f};
  return p;
}

// The player's shelf for one test, with a best run of `level` whose car went along x at 12 m/s.
struct Shelf {
  test::TempDir dir{"threeroads-ghost"};
  explicit Shelf(int level, int car = 2) {
    ReplayShelf::session().emplace(dir.path());
    Replay best;
    best.level = level;
    best.mode = 2;
    best.car = car;
    best.outcome = {true, true, 10.f, 80, 1, 600};
    // 121 poses a metre apart make 120 m, ten seconds of driving at 12 m/s.
    for (int i = 0; i <= 120; ++i) best.poses.push_back(at(static_cast<float>(i)));
    ReplayShelf::session()->keep(best);
  }
  // The session outlives the test, so the shelf is taken away here; the directory goes afterwards,
  // since members are destroyed after this body.
  ~Shelf() { ReplayShelf::session().reset(); }
};

}  // namespace

// The gaps differ, 12 m then 18 m, so the right pair has to be found: 1.5 steps lies halfway from
// 12 to 30, which is 21. Times outside the run stay at its nearer end, and an empty list gives the
// origin.
TEST(GhostCar, ItsPoseFollowsTheKeptOnesBetweenTheirTimes) {
  const std::vector<GhostPose> poses{at(0.f), at(12.f), at(30.f)};
  const float step = Replay::kPoseInterval;
  const struct {
    float seconds;
    float x;
  } cases[] = {{-1.f, 0.f},         {0.f, 0.f},       {step / 2, 6.f}, {step, 12.f},
               {1.5f * step, 21.f}, {2 * step, 30.f}, {100.f, 30.f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(GhostCar::poseAt(poses, c.seconds).position.x, c.x, 1e-4f) << c.seconds;
  }
  EXPECT_EQ(GhostCar::poseAt({}, 3.f).position, tr::Vec3(0.f));
}

TEST(GhostCar, TheBestRunsCarDrivesWithTheCountdownAndTheSwitchHidesIt) {
  Shelf shelf(5, 2);
  GameSceneFixture g({.level = 5});
  GhostCar& ghost = g.component<GhostCar>("GhostCar");
  ASSERT_TRUE(ghost.racing);
  EXPECT_EQ(ghost.car, 2);
  EXPECT_TRUE(g.engine.findAny("GhostCar/GhostLook2")->activeSelf());
  EXPECT_FALSE(g.engine.findAny("GhostCar/GhostLook0")->activeSelf());
  g.seconds(1.f);
  EXPECT_NEAR(g.object("GhostCar").transform().position().x, 0.f, 1e-4f) << "waits for the clock";
  g.object("TimeManager").setActive(true);
  g.seconds(0.5f);
  EXPECT_NEAR(g.object("GhostCar").transform().position().x, 6.f, 0.5f);

  ghost.toggleGhost();
  EXPECT_EQ(g.store->getInt("GhostCar"), 1);
  EXPECT_FALSE(g.engine.findAny("GhostCar/GhostLook2")->activeSelf());
  EXPECT_EQ(g.text("GhostButtonLabel"), "GHOST CAR: OFF");
  ghost.toggleGhost();
  EXPECT_TRUE(g.engine.findAny("GhostCar/GhostLook2")->activeSelf());
  EXPECT_EQ(g.text("GhostButtonLabel"), "GHOST CAR: ON");
}

// Both runs take the same level and the same two seconds of clock, so a ghost that touched
// anything the hash covers would make them differ. The end of the first block removes the shelf
// for the second.
TEST(GhostCar, ALevelWithoutABestRunHasNoGhostAndAGhostChangesNothingOfTheRun) {
  std::uint64_t with = 0, without = 0;
  {
    Shelf shelf(5);
    GameSceneFixture g({.level = 5});
    g.object("TimeManager").setActive(true);
    g.seconds(2.f);
    with = tr::worldHash(g.engine);
  }
  {
    GameSceneFixture g({.level = 5});
    EXPECT_FALSE(g.component<GhostCar>("GhostCar").racing);
    for (int car = 0; car < 5; ++car) {
      EXPECT_FALSE(
          g.engine.findAny(("GhostCar/GhostLook" + std::to_string(car)).c_str())->activeSelf());
    }
    g.object("TimeManager").setActive(true);
    g.seconds(2.f);
    without = tr::worldHash(g.engine);
  }
  EXPECT_EQ(with, without);
}
