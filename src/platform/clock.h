// SPDX-License-Identifier: MIT
#pragma once
// Local date and time: now, the default text form and its parsing, whole days between two.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

// A wall-clock date and time in the local time zone, to the second.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  static LocalDateTime now();
  // Seconds since 1970-01-01 00:00:00 of this wall-clock time, as if it were UTC: differences
  // are plain elapsed wall-clock time.
  std::int64_t wallSeconds() const;
  static LocalDateTime fromWallSeconds(std::int64_t s);
  LocalDateTime plusSeconds(std::int64_t s) const { return fromWallSeconds(wallSeconds() + s); }

  // "MM/dd/yyyy HH:mm:ss", the culture-free general form: "12/23/2026 09:03:05".
  std::string toText() const;
  // Reads toText()'s form back; nullopt for anything else or an impossible date.
  static std::optional<LocalDateTime> parse(std::string_view text);

  bool operator==(const LocalDateTime&) const = default;
};

// Whole days of elapsed time from `from` to `to`, truncated toward zero: 1 means at least 24
// and less than 48 hours later.
std::int64_t wholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace tr
