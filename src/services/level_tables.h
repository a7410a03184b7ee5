// SPDX-License-Identifier: MIT
#pragma once
// The per-level time and score tables: their records, read from JSON by position, and the
// built-in tables.
#include <optional>
#include <string>
#include <vector>

#include "run_state/level_rules.h"

struct Level {
  std::string level;  // a label, "l1" … "l30"; entries are taken by position
  int score = 0;
  static void describe(auto& v) {
    v.field("level", &Level::level);
    v.field("score", &Level::score);
  }
};

struct LevelsData {
  std::vector<Level> levels;
  static void describe(auto& v) { v.field("levels", &LevelsData::levels); }
};

struct Level1 {
  std::string level;
  std::string time;  // "01:20"
  static void describe(auto& v) {
    v.field("level", &Level1::level);
    v.field("time", &Level1::time);
  }
};

struct LevelsData1 {
  std::vector<Level1> levels;
  static void describe(auto& v) { v.field("levels", &LevelsData1::levels); }
};

class VarValue {
 public:
  VarValue() = delete;
  // How many levels the game has: the level table's count.
  static int No_of_Levels() { return levelTable().count(); }
  static const std::string levelscore;  // level N pays 500 × N coins
  static const std::string leveltime_;  // the countdown of each level
  static const std::string leveltime;   // every level at "01:20"; nothing stores it
};

// The time text of level `index` (0-based) in a time table; nullopt when the text does not parse
// or has no such entry.
std::optional<std::string> levelTime(const std::string& table, int index);
// The coins of level `index` (0-based) in a score table; nullopt likewise, and when the score is
// negative.
std::optional<int> levelScore(const std::string& table, int index);

// Why a fetched table cannot stand in for the built-in one, or nullopt when it can: it must be
// an object whose "levels" has an entry for every level, each labelled "l<its position>" and with
// a whole non-negative "score" (score table) or a countdown "MM:SS" of more than nothing (time
// table).
std::optional<std::string> scoreTableProblem(const std::string& table);
std::optional<std::string> timeTableProblem(const std::string& table);
