// SPDX-License-Identifier: MIT
#include "services/level_tables.h"

#include "platform/json.h"

// Holds the built-in score and time tables as JSON text, reads single entries out of such text,
// and judges whether another table is fit to use. A lookup parses the whole text on each call and
// goes by position, so it ignores the labels. The two problem functions share one walk over the
// entries and differ only in the check they pass for their own value. They are stricter than the
// lookups, so a table should pass them before it is stored for later reading.
const std::string VarValue::levelscore =
    R"({"levels":[)"
    R"({"level":"l1","score":500},{"level":"l2","score":1000},)"
    R"({"level":"l3","score":1500},{"level":"l4","score":2000},)"
    R"({"level":"l5","score":2500},{"level":"l6","score":3000},)"
    R"({"level":"l7","score":3500},{"level":"l8","score":4000},)"
    R"({"level":"l9","score":4500},{"level":"l10","score":5000},)"
    R"({"level":"l11","score":5500},{"level":"l12","score":6000},)"
    R"({"level":"l13","score":6500},{"level":"l14","score":7000},)"
    R"({"level":"l15","score":7500},{"level":"l16","score":8000},)"
    R"({"level":"l17","score":8500},{"level":"l18","score":9000},)"
    R"({"level":"l19","score":9500},{"level":"l20","score":10000},)"
    R"({"level":"l21","score":10500},{"level":"l22","score":11000},)"
    R"({"level":"l23","score":11500},{"level":"l24","score":12000},)"
    R"({"level":"l25","score":12500},{"level":"l26","score":13000},)"
    R"({"level":"l27","score":13500},{"level":"l28","score":14000},)"
    R"({"level":"l29","score":14500},{"level":"l30","score":15000})"
    R"(]})";

// The times run from 25 seconds (entry 8, "00:25") to 190 seconds (entry 29, "03:10"). An edit has
// to keep the order and the two-digit form, because levelTime returns whatever text stands at the
// position.
const std::string VarValue::leveltime_ =
    R"({"levels":[)"
    R"({"level":"l1","time":"01:20"},{"level":"l2","time":"00:40"},)"
    R"({"level":"l3","time":"00:40"},{"level":"l4","time":"02:00"},)"
    R"({"level":"l5","time":"01:20"},{"level":"l6","time":"01:00"},)"
    R"({"level":"l7","time":"02:00"},{"level":"l8","time":"00:25"},)"
    R"({"level":"l9","time":"01:10"},{"level":"l10","time":"00:35"},)"
    R"({"level":"l11","time":"01:40"},{"level":"l12","time":"01:20"},)"
    R"({"level":"l13","time":"01:30"},{"level":"l14","time":"02:00"},)"
    R"({"level":"l15","time":"01:20"},{"level":"l16","time":"02:00"},)"
    R"({"level":"l17","time":"02:00"},{"level":"l18","time":"02:00"},)"
    R"({"level":"l19","time":"02:00"},{"level":"l20","time":"02:00"},)"
    R"({"level":"l21","time":"02:00"},{"level":"l22","time":"00:45"},)"
    R"({"level":"l23","time":"01:50"},{"level":"l24","time":"01:50"},)"
    R"({"level":"l25","time":"01:50"},{"level":"l26","time":"01:50"},)"
    R"({"level":"l27","time":"01:50"},{"level":"l28","time":"01:50"},)"
    R"({"level":"l29","time":"03:10"},{"level":"l30","time":"02:00"})"
    R"(]})";

const std::string VarValue::leveltime =
    R"({"levels":[)"
    R"({"level":"l1","time":"01:20"},{"level":"l2","time":"01:20"},)"
    R"({"level":"l3","time":"01:20"},{"level":"l4","time":"01:20"},)"
    R"({"level":"l5","time":"01:20"},{"level":"l6","time":"01:20"},)"
    R"({"level":"l7","time":"01:20"},{"level":"l8","time":"01:20"},)"
    R"({"level":"l9","time":"01:20"},{"level":"l10","time":"01:20"},)"
    R"({"level":"l11","time":"01:20"},{"level":"l12","time":"01:20"},)"
    R"({"level":"l13","time":"01:20"},{"level":"l14","time":"01:20"},)"
    R"({"level":"l15","time":"01:20"},{"level":"l16","time":"01:20"},)"
    R"({"level":"l17","time":"01:20"},{"level":"l18","time":"01:20"},)"
    R"({"level":"l19","time":"01:20"},{"level":"l20","time":"01:20"},)"
    R"({"level":"l21","time":"01:20"},{"level":"l22","time":"01:20"},)"
    R"({"level":"l23","time":"01:20"},{"level":"l24","time":"01:20"},)"
    R"({"level":"l25","time":"01:20"},{"level":"l26","time":"01:20"},)"
    R"({"level":"l27","time":"01:20"},{"level":"l28","time":"01:20"},)"
    R"({"level":"l29","time":"01:20"},{"level":"l30","time":"01:20"})"
    R"(]})";

namespace {
// Entry `index` of a table read from JSON, by position; nullopt when it does not parse or is short.
template <class Table>
auto entryAt(const std::string& text, int index)
    -> std::optional<typename decltype(Table::levels)::value_type> {
  // Starts with no levels, and its size means something only once readJson has succeeded, so the
  // parse is the first test below.
  Table data;
  // The negative test comes before the cast to an unsigned index, where -1 would become a huge
  // position. With 30 entries, indexes 0 to 29 are read and 30 gives nullopt.
  if (!tr::readJson(text, data) || index < 0 || index >= static_cast<int>(data.levels.size())) {
    return std::nullopt;
  }
  // Returned as a copy, since the parsed table ends with this call.
  return data.levels[static_cast<std::size_t>(index)];
}
}  // namespace

// Gives the text as written, "01:20" rather than 80 seconds, and does not check its form;
// timeTableProblem does that for a whole table.
std::optional<std::string> levelTime(const std::string& table, int index) {
  auto entry = entryAt<LevelsData1>(table, index);
  if (!entry) return std::nullopt;
  return entry->time;
}

// A score of 0 passes as an award of nothing. The caller cannot tell a negative score from a
// missing entry, as both come back as nullopt.
std::optional<int> levelScore(const std::string& table, int index) {
  auto entry = entryAt<LevelsData>(table, index);
  // An award never takes coins away: a negative score makes the table unusable.
  if (!entry || entry->score < 0) return std::nullopt;
  return entry->score;
}

namespace {

// The length is tested first so that both characters exist. Signs, spaces and letters are refused,
// which lets countdownText turn the characters into numbers by subtracting '0'.
bool twoDigits(std::string_view s) {
  return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

// "MM:SS": two digits each, seconds below 60, and some time to drive.
bool countdownText(std::string_view t) {
  // The length test guards the rest: t[2] and substr(3) need a text at least that long. "1:20" and
  // "001:20" are both refused here.
  if (t.size() != 5 || t[2] != ':' || !twoDigits(t.substr(0, 2)) || !twoDigits(t.substr(3))) {
    return false;
  }
  const int minutes = (t[0] - '0') * 10 + (t[1] - '0');
  const int seconds = (t[3] - '0') * 10 + (t[4] - '0');
  // "01:20" gives 1 and 20, so 80 seconds, and passes. "00:60" fails the first test and "00:00"
  // the second; the longest text accepted is "99:59", 5999 seconds.
  return seconds < 60 && minutes * 60 + seconds > 0;
}

// Checks from the outside in and stops at the first problem, so each step may rely on the ones
// before it. `check` gets an entry already known to be an object with the right label, and returns
// a phrase that reads on from "entry N", or nullopt.
template <class EntryCheck>
std::optional<std::string> tableProblem(const std::string& table, EntryCheck&& check) {
  if (table.empty()) return "it is empty";
  std::string error;
  auto doc = tr::JsonDocument::parse(table, &error);
  if (!doc) return "it is not JSON (" + error + ")";
  const tr::JsonValue root = doc->root();
  // The root's kind is tested before its member is asked for, so a bare array at the top ends in
  // the same message as an object without "levels".
  auto levels = root.isObject() ? root.member("levels") : std::nullopt;
  if (!levels || !levels->isArray()) return std::string("it has no \"levels\" array");
  // Too few entries are refused, but extra ones are not. The loop still checks the extras, so a
  // 31st entry has to be labelled "l31" and hold a valid value.
  if (levels->size() < static_cast<std::size_t>(VarValue::No_of_Levels())) {
    return "it has " + std::to_string(levels->size()) + " entries for " +
           std::to_string(VarValue::No_of_Levels()) + " levels";
  }
  for (std::size_t i = 0; i < levels->size(); ++i) {
    const tr::JsonValue e = levels->at(i);
    // An entry that is not an object gets no label and is refused below, so `check` can call
    // member() without testing for that.
    auto label = e.isObject() ? e.member("level") : std::nullopt;
    std::optional<std::string> why;
    // Labels count from 1 and positions from 0: the entry at i = 0 must be "l1".
    const std::string expected = "l" + std::to_string(i + 1);
    if (!label || !label->isString()) {
      why = "has no text \"level\"";
    } else if (label->asString() != expected) {
      // Entries are read by position: a label naming another level means a table out of order.
      why = "is not labelled \"" + expected + "\"";
    } else {
      why = check(e);
    }
    // Only the first bad entry is reported, counted from 1 like the labels, as in: entry 3 is not
    // labelled "l3".
    if (why) return "entry " + std::to_string(i + 1) + " " + *why;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> scoreTableProblem(const std::string& table) {
  return tableProblem(table, [](const tr::JsonValue& e) -> std::optional<std::string> {
    auto score = e.member("score");
    // The kind is tested before the value is read. The upper limit keeps a score well inside the
    // int that levelScore returns: 100000000 passes, 100000001 does not.
    if (!score || !score->isInteger() || score->asInteger() < 0 || score->asInteger() > 100000000) {
      return std::string("has no whole, non-negative \"score\"");
    }
    return std::nullopt;
  });
}

std::optional<std::string> timeTableProblem(const std::string& table) {
  return tableProblem(table, [](const tr::JsonValue& e) -> std::optional<std::string> {
    auto time = e.member("time");
    // A number such as 80 is refused even though it could mean seconds, because the value must be
    // text in the countdown form.
    if (!time || !time->isString() || !countdownText(time->asString())) {
      return std::string("has no countdown \"time\" of the form MM:SS");
    }
    return std::nullopt;
  });
}
