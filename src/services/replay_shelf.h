// SPDX-License-Identifier: MIT
#pragma once
// Where the player's replays are kept: the best run of each level and the last few runs of all,
// as files in one folder (beside the preference store: $XDG_DATA_HOME/threeroads/replays/).
// Every file is written whole or not at all; a file that does not read is set aside with a
// message, never read again and never in the way of a new one. Nothing here touches the
// progress store.
#include <filesystem>
#include <optional>
#include <string>

#include "run_state/replay.h"

class ReplayShelf {
 public:
  static constexpr int kRecentRuns = 5;

  explicit ReplayShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The player's shelf for this session, set by the launch; none keeps nothing (a drive
  // session or the autopilot, whose runs are not the player's).
  static std::optional<ReplayShelf>& session();

  struct Kept {
    bool written = false;  // as one of the last runs
    bool best = false;     // and as its level's best
    std::string error;     // why it could not be kept
  };
  // Keeps the run: among the last few, and as its level's best when it completed the level
  // sooner than the best kept (or none is kept).
  Kept keep(const Replay& replay) const;

  // The level's best run, when one is kept and reads.
  std::optional<Replay> best(int level) const;

  std::filesystem::path bestPath(int level) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // The replay in `path`; a file that does not read is renamed aside ("….damaged-<time>") with
  // a warning. nullopt when there is none or it did not read.
  std::optional<Replay> read(const std::filesystem::path& path) const;
  void pruneRecent() const;

  std::filesystem::path folder_;
};
