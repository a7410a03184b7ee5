// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, TextFormRoundTripsAndRejectsOtherForms) {
  tr::LocalDateTime t{2026, 12, 23, 9, 3, 5};
  EXPECT_EQ(t.toText(), "12/23/2026 09:03:05");
  EXPECT_EQ(tr::LocalDateTime::parse(t.toText()), t);
  EXPECT_EQ(tr::LocalDateTime::parse("1/2/2027 7:08:09"), (tr::LocalDateTime{2027, 1, 2, 7, 8, 9}));
  // Each of the last four breaks a single rule: month 13, 30 February, hour 24, and text left over
  // after the seconds.
  for (const char* bad : {"", "12/23/2026", "2026-12-23 09:03:05", "13/01/2026 00:00:00",
                          "02/30/2026 00:00:00", "12/23/2026 24:00:00", "12/23/2026 09:03:05x"}) {
    EXPECT_FALSE(tr::LocalDateTime::parse(bad)) << bad;
  }
  tr::LocalDateTime now = tr::LocalDateTime::now();
  // The text stops at whole seconds, so this equality holds only while now() carries nothing finer
  // that operator== compares.
  EXPECT_EQ(tr::LocalDateTime::parse(now.toText()), now);
}

TEST(Clock, WholeDaysAreElapsedTimeTruncated) {
  tr::LocalDateTime start{2026, 2, 27, 10, 0, 0};
  struct Case {
    std::int64_t seconds;
    std::int64_t days;
  };
  // Division goes towards zero, not down: -86405 s is a day and five seconds back and gives -1,
  // where a floor would give -2. An hour short of seven days still gives 6.
  for (Case c : {Case{0, 0}, Case{86399, 0}, Case{86400, 1}, Case{2 * 86400 - 1, 1},
                 Case{7 * 86400 + 3600, 7}, Case{7 * 86400 - 3600, 6}, Case{30 * 86400, 30},
                 Case{-86400 - 5, -1}}) {
    EXPECT_EQ(tr::wholeDaysBetween(start, start.plusSeconds(c.seconds)), c.days) << c.seconds;
  }
  // Across the end of February and of a year.
  EXPECT_EQ(start.plusSeconds(2 * 86400), (tr::LocalDateTime{2026, 3, 1, 10, 0, 0}));
  EXPECT_EQ(tr::wholeDaysBetween({2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 23, 0, 0}), 1);
}
