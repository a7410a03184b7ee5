// SPDX-License-Identifier: MIT
#pragma once
// A completed level's time against the level's best and the medal it earned: kept in the store
// the moment the level is completed, and written on the completion panel before it opens.
#include "level_play/replay_recorder.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run_state/medals.h"

class RunRecord : public tr::WithSurface<RunRecord> {
 public:
  static constexpr const char* kType = "RunRecord";

  tr::Ref<ReplayRecorder> recorder;                   // it times the run from the countdown's start
  tr::Ref<tr::Text> timesText;                        // "TIME 1:28.55   BEST 1:20.10"
  tr::ObjectRef goldMedal, silverMedal, bronzeMedal;  // the one earned is shown
  bool kept = false;
  bool newBest = false;

  void lateUpdate() override;

  static void describe(auto& s) {
    s.field("timesText", &RunRecord::timesText);
    s.field("goldMedal", &RunRecord::goldMedal);
    s.field("silverMedal", &RunRecord::silverMedal);
    s.field("bronzeMedal", &RunRecord::bronzeMedal);
    s.field("kept", &RunRecord::kept);
    s.field("newBest", &RunRecord::newBest);
  }
};
