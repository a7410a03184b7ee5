// SPDX-License-Identifier: MIT
#include "track/failure_sequence.h"

#include "platform/analytics.h"
#include "platform/vehicle.h"
#include "run_state/audio_switches.h"
#include "run_state/local_storage.h"
#include "run_state/run_state.h"

namespace track {

// The guard answers contact after the finish, the prologue decides whether a failure counts, and
// the epilogue carries it out. All three go by the shared run state or change it; only the first
// two accept a null controller.
bool completedGuard(GameScenePort* g) {
  if (!g) return runState().levelcompleted;
  // Comes before the completion test, so the speed is zeroed on an unfinished run too.
  if (tr::CarController* v = g->vehicle()) v->setForwardVelocity(0.f);
  if (!runState().levelcompleted) return false;
  g->openCompleteGameMenu();
  if (tr::GameObject* music = g->part(GameScenePort::Part::MenuMusic);
      music && audioSwitches().sound) {
    music->setActive(true);
  }
  return true;
}

bool failurePrologue(GameScenePort* g) {
  if (!g || runState().levelcompleted) return false;
  if (tr::GameObject* p = g->part(GameScenePort::Part::CompletePanel);
      p && p->activeInHierarchy()) {
    return false;
  }
  if (tr::CarController* v = g->vehicle()) v->setCar_Crashed(true);
  return !g->terminalMenuUp();
}

void failureEpilogue(GameScenePort& g, tr::Engine& engine, FailCause cause, tr::GameObject* stone) {
  // Set before failRun decides, so a report it turns down still hides its own stone.
  runState().progressbutton = true;
  if (stone) stone->setActive(false);
  if (!g.failRun(cause)) return;
  engine.analytics().logEvent("Fail", "level", levelLabel());
}

}  // namespace track
