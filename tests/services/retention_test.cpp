// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/retention.h"

namespace {

// The store is declared before the binding that refers to it, so it is built first and destroyed
// last. logRetentionDays() is handed only a time and a log; it reaches this store through the
// binding.
struct Retention : ::testing::Test {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::EventLog log;
  const tr::LocalDateTime first{2026, 12, 1, 9, 30, 0};

  // Plays one launch and returns the names of the events that launch added. The log keeps growing
  // across launches, so the count taken beforehand marks where the new ones start.
  std::vector<std::string> launchAt(std::int64_t secondsAfterFirst) {
    const std::size_t before = log.count();
    logRetentionDays(first.plusSeconds(secondsAfterFirst), log);
    std::vector<std::string> names;
    for (const auto& e : log.events(before)) {
      names.push_back(e.name);
      // The retention form: one parameter, empty name and empty value.
      EXPECT_TRUE(e.list);
      EXPECT_EQ(e.parameters.size(), 1u);
      EXPECT_EQ(e.parameters[0].first, "");
      EXPECT_EQ(std::get<std::string>(e.parameters[0].second), "");
    }
    return names;
  }
};

constexpr std::int64_t kHour = 3600, kDay = 24 * kHour;
using Names = std::vector<std::string>;

}  // namespace

TEST_F(Retention, EachDayIsLoggedOnceOnALaunchThatFallsOnIt) {
  EXPECT_EQ(launchAt(0), Names{}) << "the first launch only writes the start date";
  EXPECT_EQ(store->getString("STARTDT"), first.toText());

  struct Case {
    std::int64_t at;
    Names logged;
  };
  // Launches run in ascending time on one store, so flags carry over: 40 h is still day 1 but logs
  // nothing after 30 h did. Days are full 24-hour spans from the first launch, not calendar dates:
  // 6 days 23 h is 8 December at 08:30, yet not day 7, and 30 days 23 h is already 1 January, yet
  // still day 30.
  for (Case c : {Case{2 * kHour, {}}, Case{30 * kHour, {"D1"}}, Case{40 * kHour, {}},
                 Case{6 * kDay + 23 * kHour, {}}, Case{7 * kDay + kHour, {"D7"}},
                 Case{7 * kDay + 2 * kHour, {}}, Case{15 * kDay, {"D15"}},
                 Case{30 * kDay + 23 * kHour, {"D30"}}, Case{31 * kDay, {}}}) {
    EXPECT_EQ(launchAt(c.at), c.logged) << c.at / kHour << " h";
  }
  for (const char* flag : {"DAY1", "DAY7", "DAY15", "DAY30"}) EXPECT_EQ(store->getInt(flag), 1);
  EXPECT_EQ(store->getString("STARTDT"), first.toText()) << "never changed";
}

TEST_F(Retention, ADayWithoutALaunchIsNeverLoggedLater) {
  launchAt(0);
  // Day 8 is past day 7 and short of day 15, so nothing is due.
  EXPECT_EQ(launchAt(8 * kDay), Names{});
  EXPECT_EQ(launchAt(15 * kDay + kHour), Names{"D15"}) << "day 15 without day 7";
  EXPECT_EQ(store->getInt("DAY7"), 0);
}

TEST_F(Retention, AStartDateThatDoesNotParseCountsAsTheFirstLaunchAndIsSaidOnce) {
  // Static so that the sink lambda can use it without a capture; cleared because it would
  // otherwise keep lines from a repeated run in the same process.
  static std::vector<std::string> warnings;
  warnings.clear();
  auto previous = tr::log::setSink([](std::string_view level, std::string_view line) {
    if (level == "warning: ") warnings.emplace_back(line);
  });
  store->setString("STARTDT", "23.12.2026 09:30");  // another culture's form
  EXPECT_EQ(logRetentionDays(first, log), RetentionOutcome::FirstLaunch);
  EXPECT_EQ(store->getString("STARTDT"), first.toText());
  // The first call replaced the unreadable date, so this one parses it, counts 30 h as day 1 and
  // adds no second warning.
  EXPECT_EQ(logRetentionDays(first.plusSeconds(30 * kHour), log), RetentionOutcome::Logged);
  // Restored before the assertions, since a failing ASSERT leaves the test at once and would keep
  // this sink installed.
  tr::log::setSink(previous);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("23.12.2026 09:30"), std::string::npos);
}
