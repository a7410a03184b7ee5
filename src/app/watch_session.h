// SPDX-License-Identifier: MIT
#pragma once
// A replay watched in the window: the run rebuilt from it (the same store values, seeds, clocks
// and inputs, frame by frame on the engine's fixed step) in an engine of its own inside a
// WatchSandbox, drawn from the run's chase camera with the run's screens hidden under a small
// "SKIP", at the pace it was played. The player's engine stands still meanwhile, its screen as
// the player left it.
#include <cstdint>
#include <memory>
#include <string>

#include "app/watch_sandbox.h"
#include "level_play/replay_player.h"
#include "platform/engine.h"
#include "run_state/replay.h"

class ReplayRecorder;

namespace tr {
class GameWindow;
}

namespace app {

class WatchSession {
 public:
  // Seconds the world runs on after the run's outcome (the car rolling to a stop) before the
  // watch ends by itself.
  static constexpr float kAfterOutcome = 1.5f;
  // At most this many of the run's frames for one frame of the window: a slow machine watches
  // slower rather than spending ever longer catching up.
  static constexpr int kMaxFramesPerShow = 6;

  // The watch of `replay`, drawn into `window` (none: headless, as a drive session) at the
  // screen size of `host`, the player's engine, which the window keeps. nullptr with *error
  // when this build cannot play it (another version, other level data, a scene that does not
  // build).
  static std::unique_ptr<WatchSession> start(Replay replay, tr::Engine& host,
                                             tr::GameWindow* window, std::string* error);
  ~WatchSession();
  WatchSession(const WatchSession&) = delete;
  WatchSession& operator=(const WatchSession&) = delete;

  // One frame of the window: the run's frames that `realSeconds` of real time cover (one frame
  // for a fixed frame source, `realSeconds` < 0). False once the run and its short end are
  // over.
  bool advance(float realSeconds);

  tr::Engine& engine() { return *engine_; }
  // The watched run's picture, at the window's size (a screenshot's, or only when it changed).
  void draw(tr::GameWindow& window, bool onlyIfChanged);
  // The run reached its outcome, and the world's hash there.
  bool reachedOutcome() const;
  std::uint64_t worldHash() const;

 private:
  struct Made {};  // only start() makes one

 public:
  WatchSession(Made, Replay replay);

 private:
  // Plays the next of the run's frames, drawn when it is the last of the show or reaches
  // `owed` real seconds; its time.
  float frame(bool lastOfShow, float owed);
  bool done() const;

  Replay replay_;
  WatchSandbox sandbox_;
  std::unique_ptr<tr::Engine> engine_;
  ReplayPlayer player_;
  ReplayRecorder* recorder_ = nullptr;
  tr::Engine* host_ = nullptr;  // the player's engine, whose screen is the window's
  std::uint32_t next_ = 0;      // the next of the run's frames to play
  float owed_ = 0.f;            // real seconds not yet played
  float afterOutcome_ = 0.f;    // seconds played since the outcome
  bool drawNow_ = false;        // the frame being played is the one shown
};

}  // namespace app
