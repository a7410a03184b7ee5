// SPDX-License-Identifier: MIT
#include "level_play/run_record.h"

#include "run_state/run_state.h"

// Waits for a run in mode 2 to be completed, then stores its time and medal and fills in the
// panel. The kept flag is set first, so later frames return early and the result is stored once.
// The stored best is read only after keepIfBest has run.
void RunRecord::lateUpdate() {
  const RunState& run = runState();
  const ReplayRecorder* r = recorder.get();
  if (kept || !r || run.mode != 2 || !run.levelcompleted) return;
  kept = true;
  const float seconds = r->replay().outcome.seconds;
  const Medal medal = medalFor(seconds, r->replay().outcome.countdown);
  newBest = keepIfBest(run.levelNo, seconds, medal);
  const LevelBest best = storedBest(run.levelNo);
  if (tr::Text* t = timesText.get()) {
    t->text =
        "TIME " + runTimeText(seconds) + "   " +
        (newBest ? std::string("NEW BEST") : "BEST " + runTimeText(best.centiseconds / 100.f));
  }
  tr::setActive(goldMedal.get(), medal == Medal::Gold);
  tr::setActive(silverMedal.get(), medal == Medal::Silver);
  tr::setActive(bronzeMedal.get(), medal == Medal::Bronze);
}
