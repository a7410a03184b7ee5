// SPDX-License-Identifier: MIT
#include "services/replay_shelf.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Only level, completion and time vary between tests. The other outcome fields are fixed filler,
// set by position, so reordering the outcome struct's members would silently change what these
// runs mean.
Replay run(int level, bool completed, float seconds) {
  Replay r;
  r.gameVersion = "test";
  r.level = level;
  r.mode = 2;
  r.outcome = {true, completed, seconds, 60, 1, 100};
  return r;
}

// Sorted because directory iteration has no guaranteed order. The iterator throws if the folder
// does not exist, so call this only once something has created it.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

int recentCount(const fs::path& folder) {
  int n = 0;
  for (const std::string& name : names(folder)) n += name.starts_with("recent-") ? 1 : 0;
  return n;
}

}  // namespace

TEST(ReplayShelf, TheBestOfALevelIsItsFastestCompletedRun) {
  const test::TempDir tmp("threeroads-shelf");
  // The "replays" folder does not exist yet, so the first keep() also has to create it.
  const ReplayShelf shelf(tmp.path() / "replays");
  const struct {
    bool completed;
    float seconds;
    bool best;
    // The time of the stored best after this run, with -1 for no best yet.
    float bestAfter;
  } runs[] = {
      {false, 10.f, false, -1.f},  // a failed run is never the best
      {true, 50.f, true, 50.f},    // the first completion is
      {true, 60.f, false, 50.f},   // a slower one is not
      {true, 40.f, true, 40.f},    // a faster one is
      {false, 5.f, false, 40.f},
  };
  // All rows share one shelf, so their order matters: 60 s loses to the 50 s kept before it, 40 s
  // then replaces that, and the failed 5 s run leaves 40 s standing.
  for (const auto& r : runs) {
    const ReplayShelf::Kept kept = shelf.keep(run(4, r.completed, r.seconds));
    EXPECT_TRUE(kept.written) << kept.error;
    EXPECT_EQ(kept.best, r.best) << r.seconds;
    const std::optional<Replay> best = shelf.best(4);
    EXPECT_EQ(best ? best->outcome.seconds : -1.f, r.bestAfter);
  }
  EXPECT_FALSE(shelf.best(5));
  EXPECT_EQ(shelf.bestPath(4).filename(), "best-level-04.trr");
}

TEST(ReplayShelf, OnlyTheLastFewRunsAreKept) {
  const test::TempDir tmp("threeroads-shelf");
  const ReplayShelf shelf(tmp.path());
  // Three runs more than the limit, spread over levels 1 to 3, so the limit has to hold across
  // levels and modes together. None is completed.
  for (int i = 0; i < ReplayShelf::kRecentRuns + 3; ++i) {
    Replay r = run(1 + i % 3, false, 1.f);
    r.mode = i == 0 ? 1 : 2;  // a free ride among them
    ASSERT_TRUE(shelf.keep(r).written);
  }
  EXPECT_EQ(recentCount(tmp.path()), ReplayShelf::kRecentRuns);
}

TEST(ReplayShelf, ABestRunThatNoLongerReadsIsSetAsideAndReplaced) {
  const test::TempDir tmp("threeroads-shelf");
  const ReplayShelf shelf(tmp.path());
  // The temporary stream closes at the end of this statement, so the text is on disk before best()
  // reads it.
  std::ofstream(shelf.bestPath(7)) << "TRREPLAY and then nonsense";
  EXPECT_FALSE(shelf.best(7));
  // Reading alone moves the bad file away; keep() then finds no best to beat and the 80 s run
  // takes the place.
  EXPECT_FALSE(fs::exists(shelf.bestPath(7)));
  const ReplayShelf::Kept kept = shelf.keep(run(7, true, 80.f));
  EXPECT_TRUE(kept.best) << kept.error;
  bool setAside = false;
  for (const std::string& name : names(tmp.path())) {
    setAside = setAside || name.starts_with("best-level-07.trr.damaged-");
  }
  EXPECT_TRUE(setAside);
  ASSERT_TRUE(shelf.best(7));
  EXPECT_EQ(shelf.best(7)->outcome.seconds, 80.f);
}

TEST(ReplayShelf, AFolderThatCannotBeMadeCostsTheReplayAndSaysWhy) {
  const test::TempDir tmp("threeroads-shelf");
  // A regular file as the parent makes creating the folder fail whatever the user's permissions,
  // even for root.
  std::ofstream(tmp.path() / "file") << "a file where the folder should be";
  const ReplayShelf shelf(tmp.path() / "file" / "replays");
  const ReplayShelf::Kept kept = shelf.keep(run(2, true, 20.f));
  EXPECT_FALSE(kept.written);
  EXPECT_FALSE(kept.best);
  EXPECT_NE(kept.error.find("replays"), std::string::npos) << kept.error;
}
