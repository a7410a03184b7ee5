// SPDX-License-Identifier: MIT
#include "level_play/watch_offer.h"

#include "platform/log.h"
#include "run_state/replay_watch.h"

void WatchOffer::watchReplay() {
  const ReplayRecorder* r = recorder.get();
  if (!r || !r->finished) {
    // The panel shows only once the run is over; a script may press it sooner.
    const std::string text = unplayableNotice("the run is not over yet");
    tr::log::warn(text);
    engine().application().addNotice(text);
    return;
  }
  replayWatch().ask(r->replay());
}
