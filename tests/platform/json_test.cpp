// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/json.h"

namespace {

// Checks how JSON text is read into plain structs. Each struct names its members in a describe
// function, and readJson matches them by name, fills arrays of records and leaves absent members
// as they were. Failures are checked by their message, which carries a path such as
// levels[0].score, and nesting is checked against a limit of 64 levels.
struct Level {
  std::string level;
  int score = -1;
  static void describe(auto& v) {
    v.field("level", &Level::level);
    v.field("score", &Level::score);
  }
};

// Holds an array of described records, so that error paths get an index as well as a name.
struct LevelsData {
  std::vector<Level> levels;
  bool enabled = false;
  double ratio = 0;
  static void describe(auto& v) {
    v.field("levels", &LevelsData::levels);
    v.field("enabled", &LevelsData::enabled);
    v.field("ratio", &LevelsData::ratio);
  }
};

}  // namespace

TEST(Json, FillsRecordsAndArraysOfRecordsByMemberName) {
  LevelsData d;
  std::string error;
  // The second record has its members in the other order plus one that Level doesn't describe;
  // order doesn't matter and unknown members are passed over.
  ASSERT_TRUE(tr::readJson(R"({"levels":[{"level":"l1","score":500},
      {"score":1000,"level":"l2","extra":[1,2]}],"unknown":{"a":1},"ratio":0.5})",
                           d, &error))
      << error;
  ASSERT_EQ(d.levels.size(), 2u);
  EXPECT_EQ(d.levels[1].level, "l2");
  EXPECT_EQ(d.levels[1].score, 1000);
  EXPECT_EQ(d.ratio, 0.5);
  EXPECT_FALSE(d.enabled) << "an absent member keeps its value";

  Level partial;
  ASSERT_TRUE(tr::readJson(R"({"level":"l9","score":null})", partial));
  // null counts as absent, so the score keeps its default.
  EXPECT_EQ(partial.score, -1);
  ASSERT_TRUE(tr::readJson(R"({"score":2.0})", partial)) << "2.0 is a whole number";
  EXPECT_EQ(partial.score, 2);
}

TEST(Json, FailuresNameTheMember) {
  struct Case {
    const char* text;
    const char* error;
  };
  // 99999999999 is whole but beyond a 32-bit int, whose maximum is 2147483647, so it has a message
  // of its own.
  for (Case c : {
           Case{R"({"levels":[{"level":"l1","score":"500"}]})",
                "levels[0].score: expected a whole number"},
           Case{R"({"levels":{"level":"l1"}})", "levels: expected an array"},
           Case{R"({"levels":[{"level":"l1","score":1.5}]})",
                "levels[0].score: expected a whole number"},
           Case{R"({"levels":[{"level":"l1","score":99999999999}]})",
                "levels[0].score: expected a whole number in range"},
           Case{R"({"enabled":1})", "enabled: expected a true or false"},
           Case{R"([1,2])", "the document: expected an object"},
           Case{R"({"levels":[7]})", "levels[0]: expected an object"},
       }) {
    LevelsData d;
    std::string error;
    EXPECT_FALSE(tr::readJson(c.text, d, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  for (const char* bad : {"", "{", "{\"levels\":[}", "nonsense", "{\"a\":1}}"}) {
    LevelsData d;
    std::string error;
    EXPECT_FALSE(tr::readJson(bad, d, &error)) << bad;
    // Position 0 makes rfind a starts-with check; the rest of the message is left open.
    EXPECT_EQ(error.rfind("not JSON", 0), 0u) << error;
  }
}

TEST(Json, NestingDeeperThanTheReaderTakesIsRefusedBeforeParsing) {
  // Wraps the inside in n pairs of brackets: nested(2, "x") is [[x]].
  auto nested = [](std::size_t n, const std::string& inside = "") {
    return std::string(n, '[') + inside + std::string(n, ']');
  };
  struct Case {
    std::string text;
    bool refused;
  };
  // Objects count as levels too: an object around 63 arrays is 64 deep and passes, around 64 it is
  // 65 and is refused.
  for (const Case& c : {
           Case{nested(64), false},
           Case{nested(65), true},
           Case{nested(200000), true},  // parsed, it would be walked recursively by readers
           Case{"{\"a\":" + nested(63) + "}", false},
           Case{"{\"a\":" + nested(64) + "}", true},
           // Brackets inside strings, escaped quotes among them, are not nesting.
           Case{nested(2, "\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\""),
                false},
       }) {
    std::string error;
    EXPECT_EQ(tr::jsonNestsDeeperThan(c.text), c.refused) << c.text.substr(0, 40);
    // parse has to agree with the depth check on every row. Only the first 40 characters go into
    // the message, as one row is 400000 long.
    EXPECT_EQ(!tr::JsonDocument::parse(c.text, &error), c.refused) << c.text.substr(0, 40);
    if (c.refused) {
      EXPECT_NE(error.find("nest deeper than 64 levels"), std::string::npos) << error;
    }
  }
}
