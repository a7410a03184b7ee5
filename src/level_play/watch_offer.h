// SPDX-License-Identifier: MIT
#pragma once
// "WATCH REPLAY" on the completion panel: the run just finished, handed to the frame loop to be
// watched again in the window; the panel is there as it was when the watch ends.
#include "level_play/replay_recorder.h"
#include "platform/engine.h"

class WatchOffer : public tr::WithSurface<WatchOffer> {
 public:
  static constexpr const char* kType = "WatchOffer";

  tr::Ref<ReplayRecorder> recorder;  // the run's replay, whole once the run's outcome came

  void watchReplay();

  static void describe(auto& s) { s.op("watchReplay", &WatchOffer::watchReplay); }
};
