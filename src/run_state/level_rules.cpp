/*
 * Reads the level table's JSON into rows, checks the whole of it and answers which row a run plays
 * by. loadLevelTable() fetches the asset's text and hands it to parseLevelTable(), which fills a
 * table through readJson and passes it to checkTable(). A fault at any step yields an empty table,
 * not a partly valid one. Lookups work on such a table too: level() and forRun() then answer with
 * a default-constructed row, while freeRide() gives nullptr.
 */
#include "run_state/level_rules.h"

#include "platform/assets.h"
#include "platform/json.h"
#include "platform/log.h"

namespace {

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

std::string checkTable(const LevelTable& t) {
  if (t.levels.size() != LevelTable::kLevels) {
    return "levels holds " + std::to_string(t.levels.size()) + " rows, not " +
           std::to_string(LevelTable::kLevels);
  }
  for (std::size_t i = 0; i < t.levels.size(); ++i) {
    const std::string where = "levels[" + std::to_string(i) + "]";
    // level() finds a row by position alone, so row i must carry number i + 1: levels[6] has to
    // say 7.
    if (t.levels[i].level != static_cast<int>(i) + 1) return where + ": level out of order";
    if (std::string bad = checkRow(t.levels[i], where); !bad.empty()) return bad;
  }
  for (std::size_t i = 0; i < t.freeRides.size(); ++i) {
    const std::string where = "freeRides[" + std::to_string(i) + "]";
    if (std::string bad = checkRow(t.freeRides[i], where); !bad.empty()) return bad;
  }
  return "";
}

}  // namespace

Environment LevelRules::env() const {
  // Rows that passed checkRow() have a known name; the fallback serves rows that were built
  // another way.
  return environmentNamed(environment).value_or(Environment::Mountain);
}

tr::Vec4 LevelRules::turnBy() const {
  return turn.size() == 4 ? tr::Vec4{turn[0], turn[1], turn[2], turn[3]} : tr::Vec4{0.f};
}

const LevelRules& LevelTable::level(int n) const {
  // Static, so the returned reference stays valid after the call.
  static const LevelRules none;
  if (n < 1 || n > static_cast<int>(levels.size())) return none;
  return levels[static_cast<std::size_t>(n - 1)];
}

// Searches by number because free rides have gaps (1, 4, 9) and their position says nothing. The
// first match wins, and the pointer lasts only while freeRides is unchanged.
const LevelRules* LevelTable::freeRide(int n) const {
  for (const LevelRules& r : freeRides) {
    if (r.level == n) return &r;
  }
  return nullptr;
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
    // Returns a new table instead of t, which drops the rows already read.
    return {};
  }
  return t;
}

LevelTable loadLevelTable() {
  const char* file = "levels/level_table.json";
  std::string error;
  LevelTable t;
  // Both steps report into the same text, so the one check below covers reading and parsing.
  if (auto text = tr::readAsset(file, &error)) {
    t = parseLevelTable(*text, tr::assetPath(file).string(), &error);
  }
  if (!error.empty()) {
    tr::log::error(error + "; every level plays with the default rules");
  }
  return t;
}
