// SPDX-License-Identifier: MIT
#include "app/watch_sandbox.h"

#include <utility>

#include "level_play/game_scene_manager.h"
#include "level_play/replay_player.h"
#include "menus/free_ride_scene_manager.h"
#include "menus/level_scene_manager.h"

namespace app {

// Swaps the process-wide game state for a replay's and puts it back on destruction. The shelf is
// moved out, leaving the session without one, while the other values are only copied and stay in
// place. Member order counts, since the binding needs the store.
WatchSandbox::WatchSandbox(const Replay& replay)
    : store_(tr::makeMemoryPreferenceStore()),
      binding_(*store_),
      shelf_(std::exchange(ReplayShelf::session(), std::nullopt)),
      runState_(runState()),
      switches_(audioSwitches()),
      pauseReload_(GameSceneManager::ispauseReload),
      levelCoins_(LevelSceneManager::No_of_Coins),
      rideCoins_(FreeRideManager::No_of_Coins),
      rideScene_(FreeRideScenemanager::isfreeridescene),
      rideButton_(FreeRideScenemanager::btnid) {
  // The binding already stands here, so these values go into the memory store.
  ReplayPlayer::writeStore(replay);
}

WatchSandbox::~WatchSandbox() {
  ReplayShelf::session() = std::move(shelf_);
  runState() = runState_;
  audioSwitches() = switches_;
  GameSceneManager::ispauseReload = pauseReload_;
  LevelSceneManager::No_of_Coins = levelCoins_;
  FreeRideManager::No_of_Coins = rideCoins_;
  FreeRideScenemanager::isfreeridescene = rideScene_;
  FreeRideScenemanager::btnid = rideButton_;
}

}  // namespace app
