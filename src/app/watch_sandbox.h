// SPDX-License-Identifier: MIT
#pragma once
// What a watched run may touch, for as long as it plays: a store in memory holding the values
// the run was played on, no replay shelf, and copies of the class-wide values a game scene
// writes (the run state, the switches, the screens' counters), put back as they were when the
// watch ends. Together with the watched run's engine of its own (its own in-memory analytics,
// no adverts, no online services), nothing the player keeps changes: no coins, best times,
// medals, unlocks, preferences, replays, events or adverts.
#include <memory>
#include <optional>

#include "platform/prefs.h"
#include "run_state/audio_switches.h"
#include "run_state/replay.h"
#include "run_state/run_state.h"
#include "services/replay_shelf.h"

namespace app {

class WatchSandbox {
 public:
  explicit WatchSandbox(const Replay& replay);
  ~WatchSandbox();
  WatchSandbox(const WatchSandbox&) = delete;
  WatchSandbox& operator=(const WatchSandbox&) = delete;

 private:
  std::unique_ptr<tr::PreferenceStore> store_;
  tr::Prefs::Binding binding_;
  std::optional<ReplayShelf> shelf_;
  RunState runState_;
  AudioSwitches switches_;
  int pauseReload_ = 0;
  int levelCoins_ = 0, rideCoins_ = 0;
  int rideScene_ = 0, rideButton_ = 0;
};

}  // namespace app
