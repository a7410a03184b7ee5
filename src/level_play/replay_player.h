// SPDX-License-Identifier: MIT
#pragma once
// Plays a replay's inputs into an engine: before the run's scene loads, the store's values as
// the run had them; once it has loaded, the clocks and random numbers where they stood; before
// each frame, what was fed before that frame, in the order it came, and the frame's time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "run_state/replay.h"

class ReplayPlayer {
 public:
  explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

  // The preference values and switches the run's scene reads, into the bound store.
  static void writeStore(const Replay& replay);
  // The engine a replay plays in: its seed, its screen and its platform profile.
  static tr::EngineConfig engineConfig(const Replay& replay);
  // Right after the run's scene has loaded, before its first frame.
  void begin(tr::Engine& engine);
  // Feeds what came before frame `frame` (frames are fed in order, 0 first); returns the
  // frame's time, for the engine's tick.
  float feed(tr::Engine& engine, std::uint32_t frame);
  // Pointer events whose object is not where the replay pressed it: a sign the scene differs.
  const std::string& problem() const { return problem_; }

 private:
  const Replay& replay_;
  std::size_t next_ = 0;
  float frameTime_ = tr::Time::kFixedFrameTime;
  std::string problem_;
};
