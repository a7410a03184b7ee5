// SPDX-License-Identifier: MIT
#pragma once
// The steps every track failure shares: the guard that turns a contact after the finish into the
// completion panel again, and the revive-or-game-over sequence with its "Fail" event.
#include "run_state/game_scene_port.h"

namespace track {

// Stops the car's measured speed; after the finish, reopens the completion panel (and the menu
// music, when sound is on). Returns whether the level was completed.
bool completedGuard(GameScenePort* g);

// Steps 1-3 of the sequence: false when it must stop here (no controller, a completed level,
// or a terminal menu already up, in which case only the crashed flag is set).
bool failurePrologue(GameScenePort* g);
// Steps 4-7: the run is over, the stone (if any) goes, revive or game over for `cause`, and
// "Fail" logged when that decision was taken (once a failure, however many reports of it).
void failureEpilogue(GameScenePort& g, tr::Engine& engine, FailCause cause,
                     tr::GameObject* stone = nullptr);

inline void fail(GameScenePort* g, tr::Engine& engine, FailCause cause,
                 tr::GameObject* stone = nullptr) {
  if (failurePrologue(g)) failureEpilogue(*g, engine, cause, stone);
}

}  // namespace track
