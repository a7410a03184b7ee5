// SPDX-License-Identifier: MIT
#pragma once
// `threeroads --replay FILE`: plays a replay headless and says whether the run came out as the
// file says, in one JSON line like the autopilot's with the world's hash.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "run_state/replay.h"

namespace app {

struct ReplayVerdict {
  std::string refused;  // not empty: the replay was not played, for this reason
  bool completed = false;
  float seconds = 0.f;
  int countdown = 0;
  std::string worldHash;  // of the game scene at the run's end; empty for a run left early
  std::uint32_t frames = 0;
  std::string mismatch;  // not empty: the run differs from the file's, in this way
  double wallSeconds = 0.0;
};

// Why this build cannot play `replay` exactly (another version, other level data); empty
// when it can.
std::string refusal(const Replay& replay);

// Plays `replay` in an engine of its own on a store in memory; the player's files are untouched.
ReplayVerdict playReplay(const Replay& replay);

// {"level":4,"completed":true,"seconds":S,"countdown":C,"worldHash":"..."}, with "matches".
std::string verdictLine(const Replay& replay, const ReplayVerdict& v);

// Reads, plays and reports FILE: the line on `out`, a refusal or mismatch on `err`. 0 when the
// run came out as recorded, 1 when it did not, 2 when the file was refused.
int checkReplayFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace app
