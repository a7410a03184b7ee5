// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace tr {

namespace {
using namespace std::chrono;

// Converts between local calendar fields, a count of seconds and text. Date arithmetic goes
// through wallSeconds, which knows no time zone or clock change, and fromWallSeconds turns such a
// count back into fields. Parsing rests on two helpers that cut what they accept off the front of
// the view, so a chain of them reads the text from left to right and stops at the first mismatch.
bool readInt(std::string_view& s, std::size_t minDigits, std::size_t maxDigits, int& out) {
  std::size_t n = 0;
  while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') ++n;
  if (n < minDigits) return false;
  std::from_chars(s.data(), s.data() + n, out);
  s.remove_prefix(n);
  return true;
}

bool expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}
}  // namespace

LocalDateTime LocalDateTime::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::int64_t LocalDateTime::wallSeconds() const {
  auto ymd =
      year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  // sys_days counts leap days too; 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
  std::int64_t days = sys_days{ymd}.time_since_epoch().count();
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromWallSeconds(std::int64_t s) {
  std::int64_t days = s / 86400;
  std::int64_t rest = s % 86400;
  // Division truncates toward zero, so times before 1970 leave a negative rest: -1 gives day 0 and
  // rest -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  year_month_day ymd{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(rest / 3600),
          static_cast<int>(rest % 3600 / 60),
          static_cast<int>(rest % 60)};
}

std::string LocalDateTime::toText() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute,
                second);
  return buf;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view s) {
  LocalDateTime t;
  if (!readInt(s, 1, 2, t.month) || !expect(s, '/') || !readInt(s, 1, 2, t.day) ||
      !expect(s, '/') || !readInt(s, 4, 4, t.year) || !expect(s, ' ') ||
      !readInt(s, 1, 2, t.hour) || !expect(s, ':') || !readInt(s, 2, 2, t.minute) ||
      !expect(s, ':') || !readInt(s, 2, 2, t.second) || !s.empty()) {
    return std::nullopt;
  }
  year_month_day ymd{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                     std::chrono::day{static_cast<unsigned>(t.day)}};
  // Digit counts alone let 02/30 or 25:00:00 through. ok() checks the day against its month and
  // leap year; readInt takes no sign, so the times need upper bounds only.
  if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

std::int64_t wholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return (to.wallSeconds() - from.wallSeconds()) / 86400;  // C++ division truncates toward zero
}

}  // namespace tr
