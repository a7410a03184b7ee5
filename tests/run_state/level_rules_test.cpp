// SPDX-License-Identifier: MIT
#include "run_state/level_rules.h"

#include <gtest/gtest.h>

#include "platform/assets.h"

namespace {

// A table of `count` levels, five a stage and two a page, with `last` standing for the last row.
std::string rows(int count, const std::string& last = "") {
  // Division gives each row its place: level 7 gets stage 6 / 5 + 1 = 2 and page 6 / 2 = 3, level
  // 30 gets stage 6 and page 14. The six titles stay whatever the count is.
  std::string out = R"({"stages":["A","B","C","D","E","F"],"levels":[)";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += ",";
    // The replacement goes in word for word, so a faulty row can be made without disturbing the
    // valid rows before it.
    out += i == count && !last.empty() ? last
                                       : R"({"level":)" + std::to_string(i) + R"(,"stage":)" +
                                             std::to_string((i - 1) / 5 + 1) + R"(,"page":)" +
                                             std::to_string((i - 1) / 2) + "}";
  }
  return out + "]}";
}

}  // namespace

// Reads the real asset rather than a made-up table, so an edit to the shipped levels that breaks
// the layout fails here.
TEST(LevelTable, TheShippedTableReadsWholeWithItsFreeRides) {
  std::string error;
  auto text = tr::readAsset("levels/level_table.json", &error);
  ASSERT_TRUE(text) << error;
  LevelTable t = parseLevelTable(*text, "level_table.json", &error);
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(t.count(), 30);
  // Level selection's layout: six stages of five on pages 0 to 20, as the strip shows them.
  ASSERT_EQ(t.stages.size(), 6u);
  EXPECT_EQ(t.stageTitle(1), "NOVICE");
  EXPECT_EQ(t.stageTitle(3), "INDERMEDIATE");
  EXPECT_EQ(t.stageTitle(6), "EXTREME");
  EXPECT_EQ(t.lastPage(), 20);
  // Indexed by level number less one. A page holds one or two levels, so pages can't be worked out
  // by a formula and are listed.
  const int pages[] = {0,  0,  1,  1,  2,  3,  4,  4,  5,  6,  7,  7,  8,  9,  9,
                       10, 11, 12, 12, 13, 14, 15, 15, 16, 17, 18, 18, 19, 20, 20};
  for (int n = 1; n <= 30; ++n) {
    EXPECT_EQ(t.pageOf(n), pages[n - 1]) << n;
    EXPECT_EQ(t.level(n).stage, (n - 1) / 5 + 1) << n;
    // Both stage and place come from n - 1: level 7 is in stage 6 / 5 + 1 = 2, at place 6 % 5 + 1
    // = 2.
    EXPECT_EQ(t.placeInStage(n), (n - 1) % 5 + 1) << n;
  }
  for (int ride : {1, 4, 9}) {
    ASSERT_TRUE(t.freeRide(ride)) << ride;
    EXPECT_FALSE(t.freeRide(ride)->objective.empty()) << ride;
  }
  EXPECT_FALSE(t.freeRide(2));
  // The one level whose start turn is worked out by its own rule.
  int special = 0;
  // Adds up the numbers of the flagged levels, so another flagged row beside level 8 would push
  // the sum past 8.
  for (const LevelRules& r : t.levels) special += r.wMinus90Plus180 ? r.level : 0;
  EXPECT_EQ(special, 8);
}

TEST(LevelTable, AFaultyTableIsRefusedWithTheRowNamedAndEveryLevelGetsTheDefaults) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Most cases spoil only the last of 30 rows. Row 29 is then at stage 6 and page 14, which is
  // what the "does not follow" messages compare with. With 24 rows the last stage is 23 / 5 + 1 =
  // 5, one short of the six titles.
  for (const Case& c : {
           Case{"{", "t.json: "},
           Case{R"({"stages":["A"],"levels":[]})", "levels holds no level"},
           Case{rows(30, R"({"level":31})"), "levels[29]: level out of order"},
           Case{rows(1, R"({"level":1,"stage":2})"), "levels[0]: stage 2 is not 1"},
           Case{rows(1, R"({"level":1,"stage":1,"page":1})"), "levels[0]: page 1 is not 0"},
           Case{rows(30, R"({"level":30,"stage":4,"page":14})"),
                "levels[29]: stage 4 does not follow stage 6"},
           Case{rows(30, R"({"level":30,"stage":6,"page":16})"),
                "levels[29]: page 16 does not follow page 14"},
           Case{rows(30, R"({"level":30,"stage":7,"page":14})"),
                "levels[29]: stage 7 has no title in stages"},
           Case{rows(24), "stages holds 6 titles for 5 stages of levels"},
           Case{rows(30, R"({"level":30,"environment":"desert"})"),
                "levels[29]: environment \"desert\" is not mountain, city or country"},
           Case{rows(30, R"({"level":30,"turn":[0,90,0]})"), "levels[29]: turn needs four numbers"},
           Case{rows(30, R"({"level":30,"bay":"garage"})"), "levels[29]: bay \"garage\""},
           Case{rows(30, R"({"level":30,"trafficCars":1})"), "levels[29].trafficCars: expected"},
       }) {
    std::string error;
    LevelTable t = parseLevelTable(c.text, "t.json", &error);
    // Looks for a part of the message, so the file name or other detail around it may vary.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(t.count(), 0) << c.message;
    // The refused table is empty, yet asking it for level 5 must still give a usable row, so
    // callers need no check of their own.
    const LevelRules& row = t.level(5);
    EXPECT_EQ(row.env(), Environment::Mountain) << c.message;
    EXPECT_FALSE(row.passengers()) << c.message;
  }
}

TEST(LevelTable, ARunPlaysTheFreeRidesRowInFreeRideModeAndTheLevelsOtherwise) {
  std::string text = rows(30, R"({"level":30,"stage":6,"page":14,"environment":"city",)"
                              R"("trafficCars":true})");
  // Position 1 is just after the opening brace, and the added text ends in a comma, so the free
  // rides become the first key of a still valid object.
  text.insert(1, R"("freeRides":[{"level":30,"environment":"country"}],)");
  std::string error;
  LevelTable t = parseLevelTable(text, "t.json", &error);
  ASSERT_TRUE(error.empty()) << error;
  // The second argument is the mode: 1 looks among the free rides, 2 among the levels. Level 30
  // has a row in both with different environments, so a mix-up shows.
  EXPECT_EQ(t.forRun(30, 2).env(), Environment::City);
  EXPECT_TRUE(t.forRun(30, 2).trafficCars);
  EXPECT_EQ(t.forRun(30, 1).env(), Environment::Country);
  EXPECT_FALSE(t.forRun(30, 1).trafficCars) << "a free ride has only its own rules";
  EXPECT_EQ(t.forRun(7, 1).level, 0) << "no free ride on 7: the default row";
  // Just below and just above the table's 1 to 30. Level number 0 marks the default row.
  EXPECT_EQ(t.forRun(0, 2).level, 0);
  EXPECT_EQ(t.forRun(31, 2).level, 0);
}
