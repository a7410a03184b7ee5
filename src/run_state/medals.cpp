// SPDX-License-Identifier: MIT
#include "run_state/medals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/prefs.h"
#include "run_state/pref_keys.h"

// Grades completions, formats their times and keeps each level's best time and medal in the
// preference store. Times are rounded to whole hundredths both for display and for comparison, so
// two runs that read the same count as equal.
Medal medalFor(float seconds, int countdown) {
  if (countdown <= 0 || !std::isfinite(seconds)) return Medal::Bronze;
  // With a countdown of 100, 50 seconds leave 0.5 and earn gold, 65 leave 0.35 and earn silver, 80
  // leave 0.2 and earn bronze.
  const float left = (static_cast<float>(countdown) - seconds) / static_cast<float>(countdown);
  if (left >= MedalRules::kGoldLeft) return Medal::Gold;
  if (left >= MedalRules::kSilverLeft) return Medal::Silver;
  return Medal::Bronze;
}

std::string medalName(Medal m) {
  switch (m) {
    case Medal::Gold:
      return "GOLD";
    case Medal::Silver:
      return "SILVER";
    case Medal::Bronze:
      return "BRONZE";
    case Medal::None:
      break;
  }
  return "";
}

namespace {
int centiseconds(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.f) return 0;
  return static_cast<int>(std::min(std::lround(static_cast<double>(seconds) * 100.0), 99999999l));
}
}  // namespace

std::string runTimeText(float seconds) {
  const int cs = centiseconds(seconds);
  char text[32];
  // 8855 hundredths split into 1 minute, 88 % 60 = 28 seconds and 55: "1:28.55".
  std::snprintf(text, sizeof text, "%d:%02d.%02d", cs / 6000, cs / 100 % 60, cs % 100);
  return text;
}

LevelBest storedBest(int level) {
  LevelBest b;
  b.centiseconds = std::max(0, tr::Prefs::getInt(pref::bestTime(level)));
  const int medal = tr::Prefs::getInt(pref::medal(level));
  b.medal = medal >= 1 && medal <= 3 ? static_cast<Medal>(medal) : Medal::None;
  return b;
}

bool keepIfBest(int level, float seconds, Medal medal) {
  const LevelBest before = storedBest(level);
  const int cs = std::max(1, centiseconds(seconds));  // 0 reads as never completed
  // Stored before the time test, which may return early: a better medal counts even without a
  // better time.
  if (before.medal < medal) tr::Prefs::setInt(pref::medal(level), static_cast<int>(medal));
  if (before.centiseconds != 0 && before.centiseconds <= cs) return false;
  tr::Prefs::setInt(pref::bestTime(level), cs);
  return true;
}
