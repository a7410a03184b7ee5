// SPDX-License-Identifier: MIT
#pragma once
// Watching a replay: a screen asks for one here ("WATCH REPLAY" on the completion panel, "WATCH
// BEST" on a level's card), and the frame loop, which owns the window, takes it, plays it and
// comes back to that screen as it was. How the last watch went is kept for scripts and tests;
// the drive protocol reads it as "ReplayWatch::<field>".
#include <optional>
#include <string>

#include "run_state/replay.h"

struct ReplayWatch {
  bool watching = false;  // a replay is being watched now
  int watched = 0;        // watches ended, skipped or not
  bool skipped = false;   // the last watch was skipped before its run's outcome
  // The hash of the watched run's world at its outcome (16 hex digits), as the replay records
  // it when the run came out the same; "" when the last watch had none (skipped, left early).
  std::string worldHash;
  std::string problem;  // why the last replay asked for could not be played; "" when it could

  static void describe(auto& v) {
    v.field("ReplayWatch::watching", &ReplayWatch::watching);
    v.field("ReplayWatch::watched", &ReplayWatch::watched);
    v.field("ReplayWatch::skipped", &ReplayWatch::skipped);
    v.field("ReplayWatch::worldHash", &ReplayWatch::worldHash);
    v.field("ReplayWatch::problem", &ReplayWatch::problem);
  }

  // A replay to watch; a later ask before the loop takes it replaces it.
  void ask(Replay replay) { asked_ = std::move(replay); }
  std::optional<Replay> take() { return std::exchange(asked_, std::nullopt); }

 private:
  std::optional<Replay> asked_;
};

ReplayWatch& replayWatch();

// What the player sees when a replay cannot be watched: "replay cannot be played: <why>".
std::string unplayableNotice(const std::string& why);
