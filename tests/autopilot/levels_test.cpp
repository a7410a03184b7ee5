// SPDX-License-Identifier: MIT
// Every level played by the autopilot with car 0 through the real game scene: it completes
// inside its countdown, not so easily that the clock does not matter nor so narrowly that a
// careful player could not, and on the arrow keys alone too; and holding the throttle down
// without steering completes none.
#include <gtest/gtest.h>

#include "autopilot/level_run.h"
#include "run_state/level_rules.h"

namespace {

// The levels of the level table that hide a hazard.
std::vector<int> hazardLevels() {
  std::vector<int> out;
  for (const LevelRules& r : levelTable().levels) {
    if (!r.hazard.empty()) out.push_back(r.level);
  }
  return out;
}

struct Level : ::testing::TestWithParam<int> {};

std::string describe(const autopilot::LevelResult& r) {
  return autopilot::reportLine(r);
}

}  // namespace

TEST_P(Level, TheAutopilotCompletesItInsideItsCountdownWithTheClockMattering) {
  const int level = GetParam();
  autopilot::LevelDataRoutes routes;
  autopilot::LevelResult r = autopilot::runLevel({.level = level, .car = 0}, routes);
  if (!r.pending.empty()) GTEST_SKIP() << "level " << level << " is pending: " << r.pending;
  ASSERT_TRUE(r.completed) << describe(r);
  ASSERT_GT(r.countdown, 0);
  EXPECT_LT(r.seconds, static_cast<float>(r.countdown)) << describe(r);

  // A route inferred from the start and the goal says nothing of the level's design, so its
  // timing is reported, not judged.
  if (!r.authoredRoute) {
    GTEST_SKIP() << "level " << level << " has no route in its data yet; " << describe(r);
  }
  EXPECT_GE(r.seconds, 0.4f * static_cast<float>(r.countdown))
      << "the clock hardly matters: " << describe(r);
  EXPECT_LE(r.seconds, 0.85f * static_cast<float>(r.countdown))
      << "too tight for a careful player: " << describe(r);
}

// Every level asks for the wheel, the straight ones of the city included: holding the throttle
// with the steering left alone never reaches the goal.
TEST_P(Level, FullThrottleWithoutSteeringDoesNotCompleteIt) {
  const int level = GetParam();
  autopilot::LevelDataRoutes routes;
  autopilot::LevelResult straight = autopilot::runLevel(
      {.level = level, .car = 0, .driving = autopilot::Driving::StraightFullThrottle}, routes);
  if (!straight.pending.empty()) GTEST_SKIP() << "level " << level << " is pending";
  EXPECT_FALSE(straight.completed)
      << "full throttle without steering completes it: " << describe(straight);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Level, ::testing::Range(1, levelTable().count() + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A keyboard player can make every level: the autopilot on the arrow keys alone, deciding every
// tenth of a second and a quarter of a second late, completes each inside its countdown.
struct OnTheKeys : ::testing::TestWithParam<int> {};

TEST_P(OnTheKeys, TheAutopilotOnTheArrowKeysCompletesItInsideItsCountdown) {
  const int level = GetParam();
  autopilot::LevelDataRoutes routes;
  autopilot::LevelResult r =
      autopilot::runLevel({.level = level, .car = 0, .hands = autopilot::Hands::Keys}, routes);
  if (!r.pending.empty()) GTEST_SKIP() << "level " << level << " is pending: " << r.pending;
  ASSERT_TRUE(r.completed) << describe(r);
  EXPECT_LT(r.seconds, static_cast<float>(r.countdown)) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, OnTheKeys, ::testing::Range(1, levelTable().count() + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The levels that hide a surprise, with it armed on every run: the autopilot waits for the bus,
// the stone and the tree to pass or settle, goes round what blocks its lane, and still finishes
// inside the countdown.
struct ArmedHazard : ::testing::TestWithParam<int> {};

TEST_P(ArmedHazard, TheAutopilotReactsAndStillFinishesInTime) {
  const int level = GetParam();
  autopilot::LevelDataRoutes routes;
  autopilot::LevelResult r =
      autopilot::runLevel({.level = level, .car = 0, .hazardOdds = "1"}, routes);
  ASSERT_TRUE(r.pending.empty()) << r.pending;
  ASSERT_TRUE(r.completed) << describe(r);
  // The wait still leaves a careful player time in hand, and the clock still matters.
  EXPECT_GE(r.seconds, 0.4f * static_cast<float>(r.countdown)) << describe(r);
  EXPECT_LE(r.seconds, 0.85f * static_cast<float>(r.countdown)) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(HazardLevels, ArmedHazard, ::testing::ValuesIn(hazardLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A driver who follows the route at speed and ignores the surprise is caught by it: each hazard
// is sent from the player's approach, so it meets a driver who keeps going.
struct Unreacting : ::testing::TestWithParam<int> {};

TEST_P(Unreacting, ADriverWhoIgnoresTheHazardIsCaught) {
  const int level = GetParam();
  autopilot::LevelDataRoutes routes;
  autopilot::LevelResult blind =
      autopilot::runLevel({.level = level,
                           .car = 0,
                           .driving = autopilot::Driving::FollowRouteBlind,
                           .hazardOdds = "1"},
                          routes);
  EXPECT_FALSE(blind.completed) << describe(blind);
  EXPECT_NE(blind.failure.find("failed"), std::string::npos) << describe(blind);
}

INSTANTIATE_TEST_SUITE_P(HazardLevels, Unreacting, ::testing::ValuesIn(hazardLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
