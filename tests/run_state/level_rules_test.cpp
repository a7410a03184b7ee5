/*
 * Checks the table of level rules, first as shipped and then with small tables built in place.
 * Parsing gives back a table and fills an error text; a fault anywhere leaves the table empty, and
 * lookups then answer with a default row. forRun chooses between the free rides and the levels by
 * its second argument, 1 or 2 here.
 */
#include "run_state/level_rules.h"

#include <gtest/gtest.h>

#include "platform/assets.h"

namespace {

// Writes rows 1 to count holding just their number; last, when given, takes the place of the final
// row. rows(30, x) is thus 29 good rows and then x.
std::string rows(int count, const std::string& last = "") {
  std::string out = R"({"levels":[)";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += ",";
    out += i == count && !last.empty() ? last : R"({"level":)" + std::to_string(i) + "}";
  }
  return out + "]}";
}

}  // namespace

TEST(LevelTable, TheShippedTableReadsWholeWithItsFreeRides) {
  std::string error;
  auto text = tr::readAsset("levels/level_table.json", &error);
  ASSERT_TRUE(text) << error;
  LevelTable t = parseLevelTable(*text, "level_table.json", &error);
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(t.levels.size(), 30u);
  for (int ride : {1, 4, 9}) {
    ASSERT_TRUE(t.freeRide(ride)) << ride;
    EXPECT_FALSE(t.freeRide(ride)->objective.empty()) << ride;
  }
  EXPECT_FALSE(t.freeRide(2));
  // The one level whose start turn is worked out by its own rule.
  int special = 0;
  // Adds up the numbers of the flagged levels: 8 alone gives 8.
  for (const LevelRules& r : t.levels) special += r.wMinus90Plus180 ? r.level : 0;
  EXPECT_EQ(special, 8);
}

TEST(LevelTable, AFaultyTableIsRefusedWithTheRowNamedAndEveryLevelGetsTheDefaults) {
  struct Case {
    std::string text;
    const char* message;
  };
  for (const Case& c : {
           Case{"{", "t.json: "},
           Case{rows(29), "levels holds 29 rows, not 30"},
           Case{rows(30, R"({"level":31})"), "levels[29]: level out of order"},
           Case{rows(30, R"({"level":30,"environment":"desert"})"),
                "levels[29]: environment \"desert\" is not mountain, city or country"},
           Case{rows(30, R"({"level":30,"turn":[0,90,0]})"), "levels[29]: turn needs four numbers"},
           Case{rows(30, R"({"level":30,"bay":"garage"})"), "levels[29]: bay \"garage\""},
           Case{rows(30, R"({"level":30,"trafficCars":1})"), "levels[29].trafficCars: expected"},
       }) {
    std::string error;
    LevelTable t = parseLevelTable(c.text, "t.json", &error);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // One bad row at the end discards the 29 good ones before it, so level 5 below is the default
    // row.
    EXPECT_TRUE(t.levels.empty()) << c.message;
    const LevelRules& row = t.level(5);
    EXPECT_EQ(row.env(), Environment::Mountain) << c.message;
    EXPECT_FALSE(row.passengers()) << c.message;
  }
}

TEST(LevelTable, ARunPlaysTheFreeRidesRowInFreeRideModeAndTheLevelsOtherwise) {
  std::string text = rows(30, R"({"level":30,"environment":"city","trafficCars":true})");
  // Position 1 is just after the opening brace, so freeRides becomes a member beside levels.
  text.insert(1, R"("freeRides":[{"level":30,"environment":"country"}],)");
  std::string error;
  LevelTable t = parseLevelTable(text, "t.json", &error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(t.forRun(30, 2).env(), Environment::City);
  EXPECT_TRUE(t.forRun(30, 2).trafficCars);
  EXPECT_EQ(t.forRun(30, 1).env(), Environment::Country);
  EXPECT_FALSE(t.forRun(30, 1).trafficCars) << "a free ride has only its own rules";
  // Level 7 exists in the table, but free ride mode does not fall back to it; level 0 marks the
  // default row.
  EXPECT_EQ(t.forRun(7, 1).level, 0) << "no free ride on 7: the default row";
  EXPECT_EQ(t.forRun(0, 2).level, 0);
  EXPECT_EQ(t.forRun(31, 2).level, 0);
}
