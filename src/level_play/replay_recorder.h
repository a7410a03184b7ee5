// SPDX-License-Identifier: MIT
#pragma once
// Keeps the run being played as a replay: from the game scene's first frame, what was fed to
// the game before each frame (the journal of the engine's input), until the run's outcome (the
// level completed, or the run over) or, for a free ride or a run left from the pause menu, the
// scene's end. With the session's shelf set, the finished replay is kept there; a replay that
// cannot be kept costs the replay and one notice, never the run.
#include "platform/engine.h"
#include "run_state/replay.h"

class ReplayRecorder : public tr::WithSurface<ReplayRecorder> {
 public:
  static constexpr const char* kType = "ReplayRecorder";

  tr::ObjectRef timer;  // the countdown's display: the run's seconds count from its showing
  tr::ObjectRef gameSceneManagerObj;  // for the player's car, whose poses a ghost drives again
  int framesRecorded = 0;
  bool finished = false;

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

  // What was recorded; whole once `finished`.
  const Replay& replay() const { return replay_; }

  static void describe(auto& s) {
    s.field("timer", &ReplayRecorder::timer);
    s.field("gameSceneManagerObj", &ReplayRecorder::gameSceneManagerObj);
    s.field("framesRecorded", &ReplayRecorder::framesRecorded);
    s.field("finished", &ReplayRecorder::finished);
  }

 private:
  void finish(bool decided);
  void keepPose();
  void keep();

  Replay replay_;
  double countdownFrom_ = -1.0;  // game time the countdown showed at; negative: not yet
};
