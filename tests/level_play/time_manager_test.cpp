// SPDX-License-Identifier: MIT
#include "level_play/time_manager.h"

#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "run_state/run_state.h"

using test::GameSceneFixture;

namespace {

// Runs the level countdown inside a full game scene and checks it through the text of "TimerText",
// then reads the level tables directly. start() builds a scene for one level and time table,
// activates the clock's object and ticks once, so a second is already gone when it returns. After
// that a test advances the clock with tick() or overwrites the display, whose text is itself the
// remaining time the countdown works from. Levels count from 1, while table lookups use positions
// from 0.
struct LevelCountdown : ::testing::Test {
  std::unique_ptr<GameSceneFixture> g;
  void start(int level, std::string table = VarValue::leveltime_) {
    g.reset();  // one store binding at a time
    g = std::make_unique<GameSceneFixture>(
        GameSceneFixture::Launch{.level = level, .timeTable = table});
    g->object("TimeManager").setActive(true);  // the countdown-start control does this
    g->engine.tick(1.f / 60.f);                // its start-up, and the first tick at once
  }
  std::string display() { return g->text("TimerText"); }
  timeManager& clock() { return *g->object("TimeManager").getComponent<timeManager>(); }
  void tick() { g->seconds(1.f); }
};

}  // namespace

TEST_F(LevelCountdown, LevelEightRunsOutAfterTwentyFiveSecondsThenEndsTheRunOnce) {
  start(8);
  EXPECT_EQ(display(), "00:24") << "the first tick runs at once";
  // Level 8 reads 00:25 and start() has taken one second, so these 24 ticks bring 00:24 to 00:00.
  // Showing zero does not end the run; the tick after it does.
  for (int i = 0; i < 24; ++i) tick();
  EXPECT_EQ(display(), "00:00");
  EXPECT_FALSE(runState().progressbutton);
  EXPECT_TRUE(g->events("Fail").empty());
  tick();
  EXPECT_TRUE(runState().progressbutton) << "the next tick runs the time-over steps";
  ASSERT_EQ(g->events("Fail").size(), 1u);
  EXPECT_EQ(g->events("Fail")[0].parameters[0].first, "state");
  EXPECT_EQ(std::get<std::string>(g->events("Fail")[0].parameters[0].second), "Level8");
  EXPECT_FALSE(g->store->getString("CheckPoint2").empty()) << "country: the revive point moves";
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(g->events("Fail").size(), 1u) << "logged once per run";
}

TEST_F(LevelCountdown, HeldTheClockStaysAndMinutesRollOver) {
  start(6);  // 01:00
  EXPECT_EQ(display(), "00:59");
  start(6);
  g->object("AccWithBack").setActive(false);  // a passenger boards: the clock holds
  // The text is set after the hold begins, so a single tick getting through would show as 00:59.
  g->object("TimerText").getComponent<tr::Text>()->text = "01:00";
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(display(), "01:00");
  EXPECT_FALSE(runState().progressbutton);
  runState().levelcompleted = true;
  // With the object active again, the completed flag is the one thing left to hold the clock.
  g->object("AccWithBack").setActive(true);
  tick();
  EXPECT_EQ(display(), "01:00") << "a completed level holds the clock";
  // The run state is shared and not owned by the scene, so the flag is put back by hand.
  runState().levelcompleted = false;
}

TEST_F(LevelCountdown, SecondsBeyondFiftyNineCountDownAsTheyStand) {
  std::string table = VarValue::leveltime_;
  // The seven characters include both quotes. The first "00:25" in the table is level 8's entry,
  // and 75 seconds are not turned into 01:15.
  table.replace(table.find("\"00:25\""), 7, "\"00:75\"");
  start(8, table);
  EXPECT_EQ(display(), "00:74");
  // 74 - 65 = 9: the count passes 59 without touching the minutes, and the single digit is padded
  // to 09.
  for (int i = 0; i < 65; ++i) tick();
  EXPECT_EQ(display(), "00:09");
}

TEST_F(LevelCountdown, ZeroWithTheCompletionPanelShowingDoesNotEndTheRun) {
  start(8);
  g->object("GameCompletePanel").setActive(true);
  g->object("TimerText").getComponent<tr::Text>()->text = "00:00";
  // The first of these ticks finds 00:00, which would run the time-over steps if the panel were
  // hidden.
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_FALSE(runState().progressbutton);
  EXPECT_TRUE(g->events("Fail").empty());
}

TEST_F(LevelCountdown, ResetTimeTopsUpOnlyAnAlmostEmptyClock) {
  struct Case {
    const char* shown;
    const char* after;
  };
  // The limit lies between 11 and 12 seconds: 00:11 is raised to 00:30 and 00:12 is kept. 01:05
  // shows that the minutes count too, since its seconds alone are below the limit.
  for (Case c : {Case{"00:08", "00:30"}, Case{"00:11", "00:30"}, Case{"00:12", "00:12"},
                 Case{"01:05", "01:05"}}) {
    start(4);
    g->object("TimerText").getComponent<tr::Text>()->text = c.shown;
    clock().resetTime();
    EXPECT_EQ(display(), c.after) << c.shown;
  }
}

TEST_F(LevelCountdown, AMalformedOrShortTimeTableLeavesTheDisplaysText) {
  for (std::string table :
       {std::string("{not json"), std::string(R"({"levels":[]})"),
        std::string(R"({"levels":[{"level":"l1","time":"01:20"}]})"), std::string("")}) {
    start(8, table);
    EXPECT_EQ(display(), "00:59") << table << ": the scene's 01:00, counted down once";
  }
  // With no countdown on the display either, the built-in table gives the level its clock.
  for (std::string table : {std::string("{not json"), std::string(R"({"levels":[]})")}) {
    g.reset();
    g = std::make_unique<GameSceneFixture>(
        GameSceneFixture::Launch{.level = 8, .timeTable = table});
    // This fixture is built without start(), so no tick has run and the text is still the one
    // written here when timeValue() looks at it.
    g->object("TimerText").getComponent<tr::Text>()->text = "--:--";
    // The argument is a position, so 7 means level 8, and the result is the full 00:25 with no
    // second taken off.
    g->manager().timeValue(7);
    EXPECT_EQ(display(), "00:25") << table;
  }
  // A display that does not parse stops the countdown for the scene.
  start(4);
  g->object("TimerText").getComponent<tr::Text>()->text = "soon";
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(display(), "soon");
  g->object("TimerText").getComponent<tr::Text>()->text = "01:00";
  // Readable text does not revive the clock: the stop is remembered, not decided afresh at each
  // tick.
  tick();
  EXPECT_EQ(display(), "01:00");
}

TEST(LevelTables, BuiltInTablesReadByPosition) {
  EXPECT_EQ(levelTime(VarValue::leveltime_, 7), "00:25");
  EXPECT_EQ(levelTime(VarValue::leveltime_, 28), "03:10");
  EXPECT_EQ(levelScore(VarValue::levelscore, 29), 15000);
  EXPECT_EQ(levelScore(VarValue::levelscore, 0), 500);
  EXPECT_EQ(levelTime(VarValue::leveltime, 12), "01:20");
  // Positions run from 0 to 29, so 30 is the first one past the end and gives an empty result.
  EXPECT_FALSE(levelTime(VarValue::leveltime_, 30));
  EXPECT_FALSE(levelScore("{", 0));
  // The label plays no part: the third entry is level 3.
  const std::string shuffled =
      R"({"levels":[{"level":"l9","time":"00:01"},{"level":"l1","time":"00:02"},)"
      R"({"level":"l2","time":"00:03"}]})";
  EXPECT_EQ(levelTime(shuffled, 2), "00:03");
  // Each built-in table has an entry for every level of the level table, and no more: a level
  // added to it without its countdown and its coins fails here.
  const int levels = VarValue::No_of_Levels();
  EXPECT_EQ(levels, 30);
  for (const std::string* times : {&VarValue::leveltime_, &VarValue::leveltime}) {
    // Entries are found by position, so having the last one and lacking the next fixes the table's
    // length exactly.
    EXPECT_TRUE(levelTime(*times, levels - 1));
    EXPECT_FALSE(levelTime(*times, levels));
  }
  EXPECT_TRUE(levelScore(VarValue::levelscore, levels - 1));
  EXPECT_FALSE(levelScore(VarValue::levelscore, levels));
}
