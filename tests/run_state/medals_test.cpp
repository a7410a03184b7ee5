// SPDX-License-Identifier: MIT
#include "run_state/medals.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"

// Checks medals, time texts and stored bests, the first two as tables of inputs with expected
// results. The stored bests run as one sequence on a single in-memory store, so each step builds
// on what the earlier ones kept.
TEST(Medals, TheShareOfTheCountdownLeftGivesTheMedal) {
  // Gold reaches up to 55% of the countdown used and silver up to 70%, both limits included. So 44
  // of 80 is exactly 55% and gold, while 24.63 of 40 is about 62% and silver. A countdown of 0
  // gives bronze.
  const struct {
    float seconds;
    int countdown;
    Medal medal;
  } cases[] = {
      {55.f, 100, Medal::Gold},    {55.01f, 100, Medal::Silver}, {70.f, 100, Medal::Silver},
      {70.5f, 100, Medal::Bronze}, {99.9f, 100, Medal::Bronze},  {1.f, 0, Medal::Bronze},
      {44.f, 80, Medal::Gold},     {24.63f, 40, Medal::Silver},  {19.9f, 25, Medal::Bronze},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(medalFor(c.seconds, c.countdown), c.medal) << c.seconds << " of " << c.countdown;
  }
}

TEST(Medals, TimesReadAsMinutesSecondsAndHundredths) {
  // Rounding comes before the split into minutes: 59.999 becomes 60.00 and carries to 1:00.00.
  // Negative times read as zero.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0.f, "0:00.00"},  {88.55f, "1:28.55"}, {59.999f, "1:00.00"},
               {5.5f, "0:05.50"}, {-3.f, "0:00.00"},   {754.1f, "12:34.10"}};
  for (const auto& c : cases) EXPECT_EQ(runTimeText(c.seconds), c.text) << c.seconds;
}

TEST(Medals, OnlyAFasterCompletionBecomesTheBestAndTheBestMedalStays) {
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  EXPECT_EQ(storedBest(6).centiseconds, 0);
  EXPECT_EQ(storedBest(6).medal, Medal::None);
  EXPECT_TRUE(keepIfBest(6, 50.25f, Medal::Silver));
  EXPECT_FALSE(keepIfBest(6, 50.25f, Medal::Silver)) << "as fast is not faster";
  EXPECT_FALSE(keepIfBest(6, 70.f, Medal::Bronze));
  EXPECT_EQ(storedBest(6).centiseconds, 5025);
  EXPECT_EQ(storedBest(6).medal, Medal::Silver);
  EXPECT_TRUE(keepIfBest(6, 30.f, Medal::Gold));
  // Times are stored as whole hundredths, so 30 seconds is 3000.
  EXPECT_EQ(store->getInt("BestTime_6"), 3000);
  EXPECT_EQ(store->getInt("Medal_6"), 3);
  EXPECT_EQ(storedBest(7).centiseconds, 0) << "each level its own";
  store->setInt("BestTime_8", -40);  // damaged: reads as none, and is replaced
  EXPECT_TRUE(keepIfBest(8, 12.f, Medal::Gold));
  EXPECT_EQ(storedBest(8).centiseconds, 1200);
}
