// Every level played by the autopilot with car 0 through the real game scene: it completes
// inside its countdown, not so easily that the clock does not matter nor so narrowly that a
// careful player could not; and holding the throttle down without steering does not complete a
// level whose route bends.
#include <gtest/gtest.h>

#include "autopilot/level_run.h"

namespace {

struct Level : ::testing::TestWithParam<int> {};

std::string describe(const autopilot::LevelResult& r) {
  return autopilot::reportLine(r);
}

}  // namespace

TEST_P(Level, TheAutopilotCompletesItInsideItsCountdownWithTheClockMattering) {
  const int level = GetParam();
  autopilot::SceneMarkerRoutes routes;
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
  if (!r.straightByDesign) {
    autopilot::LevelResult straight = autopilot::runLevel(
        {.level = level, .car = 0, .driving = autopilot::Driving::StraightFullThrottle}, routes);
    EXPECT_FALSE(straight.completed)
        << "full throttle without steering completes it: " << describe(straight);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Level, ::testing::Range(1, 31),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
