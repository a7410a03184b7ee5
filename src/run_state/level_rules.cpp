// SPDX-License-Identifier: MIT
#include "run_state/level_rules.h"

#include "platform/assets.h"
#include "platform/json.h"
#include "platform/log.h"

namespace {

// Reads the level table from JSON, refuses it whole when a row or the order of the rows is wrong,
// and answers lookups by level number. levelTable() loads it on the first call through
// loadLevelTable(), which hands the asset's text to parseLevelTable(); there checkTable() goes
// through the rows. Timed levels are then found by index rather than by search, which rests on
// checkTable() having found level n at place n - 1. A number outside the table gets a default row,
// null, zero or an empty string, depending on the lookup.
std::optional<Environment> environmentNamed(const std::string& name) {
  if (name == "mountain") return Environment::Mountain;
  if (name == "city") return Environment::City;
  if (name == "country") return Environment::Country;
  return std::nullopt;
}

// What a row must hold beyond its types: a known environment, four turn numbers.
std::string checkRow(const LevelRules& r, const std::string& where) {
  if (!environmentNamed(r.environment)) {
    return where + ": environment \"" + r.environment + "\" is not mountain, city or country";
  }
  if (r.turn.size() != 4) return where + ": turn needs four numbers";
  if (r.bay != "" && r.bay != "passenger" && r.bay != "parking") {
    return where + ": bay \"" + r.bay + "\" is not passenger, parking or empty";
  }
  return "";
}

// Level selection lays the levels out in order: the first opens stage 1 on page 0, and each
// other is on the stage and the page of the one before it, or on the next.
std::string checkLayout(const LevelRules& r, const LevelRules* before, std::size_t stages,
                        const std::string& where) {
  // With a row before, the value may stay or rise by one: after 2, both 2 and 3 pass and 4 does
  // not. For the first row only previous + 1 passes, so the 0 and -1 given below demand stage 1
  // and page 0.
  auto follows = [&](int value, int previous) {
    return before ? value == previous || value == previous + 1 : value == previous + 1;
  };
  if (!follows(r.stage, before ? before->stage : 0)) {
    return where + ": stage " + std::to_string(r.stage) +
           (before ? " does not follow stage " + std::to_string(before->stage)
                   : " is not 1, where the first level is");
  }
  if (r.stage > static_cast<int>(stages)) {
    return where + ": stage " + std::to_string(r.stage) + " has no title in stages";
  }
  if (!follows(r.page, before ? before->page : -1)) {
    return where + ": page " + std::to_string(r.page) +
           (before ? " does not follow page " + std::to_string(before->page)
                   : " is not 0, where the first level is");
  }
  return "";
}

std::string checkTable(const LevelTable& t) {
  if (t.levels.empty()) return "levels holds no level";
  for (std::size_t i = 0; i < t.levels.size(); ++i) {
    const std::string where = "levels[" + std::to_string(i) + "]";
    const LevelRules& r = t.levels[i];
    // level(n) reads levels[n - 1] without comparing numbers, so a gap or a duplicate here would
    // hand out another level's rules.
    if (r.level != static_cast<int>(i) + 1) return where + ": level out of order";
    if (std::string bad = checkRow(r, where); !bad.empty()) return bad;
    const LevelRules* before = i > 0 ? &t.levels[i - 1] : nullptr;
    if (std::string bad = checkLayout(r, before, t.stages.size(), where); !bad.empty()) return bad;
  }
  // checkLayout() has already refused a stage above the number of titles, so a difference here
  // means titles left without a level.
  if (t.levels.back().stage != static_cast<int>(t.stages.size())) {
    return "stages holds " + std::to_string(t.stages.size()) + " titles for " +
           std::to_string(t.levels.back().stage) + " stages of levels";
  }
  for (std::size_t i = 0; i < t.freeRides.size(); ++i) {
    const std::string where = "freeRides[" + std::to_string(i) + "]";
    if (std::string bad = checkRow(t.freeRides[i], where); !bad.empty()) return bad;
  }
  return "";
}

}  // namespace

Environment LevelRules::env() const {
  return environmentNamed(environment).value_or(Environment::Mountain);
}

tr::Vec4 LevelRules::turnBy() const {
  return turn.size() == 4 ? tr::Vec4{turn[0], turn[1], turn[2], turn[3]} : tr::Vec4{0.f};
}

const LevelRules& LevelTable::level(int n) const {
  // Static, because the caller gets a reference that has to outlive this call.
  static const LevelRules none;
  if (n < 1 || n > static_cast<int>(levels.size())) return none;
  return levels[static_cast<std::size_t>(n - 1)];
}

const LevelRules* LevelTable::freeRide(int n) const {
  for (const LevelRules& r : freeRides) {
    if (r.level == n) return &r;
  }
  return nullptr;
}

int LevelTable::pageOf(int n) const {
  return n >= 1 && n <= count() ? level(n).page : 0;
}

int LevelTable::lastPage() const {
  // Pages do not go down from row to row (checkLayout), so the last row holds the highest.
  return levels.empty() ? 0 : levels.back().page;
}

int LevelTable::placeInStage(int n) const {
  if (n < 1 || n > count()) return 0;
  // Counts back while the stage stays the same. With stages 1, 1, 2, 2, 2, level 5 passes levels 4
  // and 3, stops at level 2 and is third. This needs a stage's levels to be neighbours, as
  // checkLayout() ensures.
  int place = 1;
  while (n - place >= 1 && level(n - place).stage == level(n).stage) ++place;
  return place;
}

std::string LevelTable::stageTitle(int s) const {
  return s >= 1 && s <= static_cast<int>(stages.size()) ? stages[static_cast<std::size_t>(s - 1)]
                                                        : std::string();
}

LevelRules LevelTable::forRun(int levelNo, int mode) const {
  if (mode == 1) {
    const LevelRules* ride = freeRide(levelNo);
    return ride ? *ride : LevelRules{};
  }
  return level(levelNo);
}

LevelTable parseLevelTable(const std::string& text, const std::string& origin, std::string* error) {
  LevelTable t;
  std::string why;
  if (!tr::readJson(text, t, &why)) {
    if (error) *error = origin + ": " + why;
    return {};
  }
  if (std::string bad = checkTable(t); !bad.empty()) {
    if (error) *error = origin + ": " + bad;
    return {};
  }
  return t;
}

LevelTable loadLevelTable() {
  const char* file = "levels/level_table.json";
  std::string error;
  LevelTable t;
  if (auto text = tr::readAsset(file, &error)) {
    t = parseLevelTable(*text, tr::assetPath(file).string(), &error);
  }
  if (!error.empty()) tr::log::error(error + "; the game has no level to play");
  return t;
}

const LevelTable& levelTable() {
  // Initialised once, even if threads race to the first call. The empty table of a failed load is
  // kept too, so the file is not tried again in this process.
  static const LevelTable table = loadLevelTable();
  return table;
}
