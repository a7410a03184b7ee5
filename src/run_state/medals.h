// SPDX-License-Identifier: MIT
#pragma once
// A medal and a best time for each level: the medal from the share of the countdown a completion
// left, the best time the fastest completion. Kept under keys of their own ("BestTime_<n>",
// "Medal_<n>"); no other key changes meaning. The autopilot, a near-perfect driver, takes gold
// on about one level in five: gold is hard and can be had.
#include <string>

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

struct MedalRules {
  static constexpr float kGoldLeft = 0.45f;    // of the countdown still to go at the finish
  static constexpr float kSilverLeft = 0.30f;  // below that, a completion is bronze
};

Medal medalFor(float seconds, int countdown);
// "GOLD", "SILVER", "BRONZE", or "" for none.
std::string medalName(Medal m);
// Seconds as the player reads them: "1:28.55".
std::string runTimeText(float seconds);

struct LevelBest {
  int centiseconds = 0;  // 0: the level was never completed
  Medal medal = Medal::None;
};
LevelBest storedBest(int level);
// Keeps a completion of `level` in `seconds` when it beats the stored best; true when it did.
bool keepIfBest(int level, float seconds, Medal medal);
