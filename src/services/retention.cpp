// SPDX-License-Identifier: MIT
#include "services/retention.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"

using tr::Prefs;

namespace {

// The retention event form: one parameter whose name and value are both empty.
void logDay(tr::Analytics& analytics, const char* event) {
  analytics.logEvent(event, {{"", ""}});
}

// Returns true only when this call logs the event. The day must match exactly: launches on days 6
// and 8 log no "D7".
bool markOnce(int days, int day, std::string_view flag, const char* event,
              tr::Analytics& analytics) {
  if (days != day || Prefs::getInt(flag) == 1) return false;
  // Set before logging, so a stop between the two steps loses the event rather than repeating it.
  Prefs::setInt(flag, 1);
  logDay(analytics, event);
  return true;
}

}  // namespace

RetentionOutcome logRetentionDays(const tr::LocalDateTime& now, tr::Analytics& analytics) {
  const std::string stored = Prefs::getString(pref::kStartDateTime);
  std::optional<tr::LocalDateTime> start;
  if (!stored.empty()) {
    start = tr::LocalDateTime::parse(stored);
    if (!start) {
      tr::log::warn("analytics: the first-launch date \"" + stored +
                    "\" does not read as a date; counting this launch as the first");
    }
  }
  if (!start) {
    Prefs::setString(pref::kStartDateTime, now.toText());
    return RetentionOutcome::FirstLaunch;
  }
  const auto elapsed = tr::wholeDaysBetween(*start, now);
  // Keeps the narrowing to int in range; -1 matches none of the four days.
  const int days = elapsed > 100000 || elapsed < -100000 ? -1 : static_cast<int>(elapsed);
  bool logged = markOnce(days, 1, pref::kDay1, "D1", analytics);
  // `logged` stands last so that a logged "D1" does not skip these calls. One day count matches at
  // most one of them, so a launch logs at most one event.
  logged = (markOnce(days, 7, pref::kDay7, "D7", analytics) ||
            markOnce(days, 15, pref::kDay15, "D15", analytics) ||
            markOnce(days, 30, pref::kDay30, "D30", analytics)) ||
           logged;
  return logged ? RetentionOutcome::Logged : RetentionOutcome::Nothing;
}
