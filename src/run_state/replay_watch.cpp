// SPDX-License-Identifier: MIT
#include "run_state/replay_watch.h"

// Holds the program's single ReplayWatch and builds the notice for an unplayable replay.
ReplayWatch& replayWatch() {
  static ReplayWatch watch;
  return watch;
}

std::string unplayableNotice(const std::string& why) {
  return "replay cannot be played: " + why;
}
