// SPDX-License-Identifier: MIT
#pragma once
// The game's one frame loop: where each frame's time comes from, and what one frame does with
// a window (events, the engine's frame, sound, the swap, pacing) or without one.
#include <functional>
#include <memory>

namespace tr {
class AudioMixer;
class Engine;
class GameWindow;
}  // namespace tr

namespace app {

class WatchSession;

// Each frame's time: the fixed frame time (headless, drive sessions, --fixed-frame), or the
// window's clock. The clock restarts after a scene load, so the load's time is not played as
// one long frame; the first frame after a load gets the fixed frame time.
class FrameSource {
 public:
  static FrameSource fixed();
  static FrameSource clock(tr::GameWindow& window);
  // `elapsed` gives the seconds since it was last asked.
  static FrameSource clock(std::function<float()> elapsed);
  // Restarts the clock after every load of `engine`.
  void resetOnLoads(tr::Engine& engine);
  bool isFixed() const { return !elapsed_; }
  float next();
  void reset();

 private:
  explicit FrameSource(std::function<float()> elapsed) : elapsed_(std::move(elapsed)) {}
  std::function<float()> elapsed_;                               // none: fixed
  std::shared_ptr<bool> loaded_ = std::make_shared<bool>(true);  // the clock starts on reset
};

class FrameLoop {
 public:
  FrameLoop(tr::Engine& engine, tr::GameWindow* window, FrameSource source);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Plays sound from this mixer (windowed play only).
  tr::AudioMixer* mixer = nullptr;
  // Waits out the rest of a frame at the game's target rate, capped as the player chose, when
  // the window has no vertical sync (windowed play).
  bool paced = false;

  // One frame: the window's events, the engine's frame, sound, then the swap unless `present`
  // is false (a screenshot reads the frame before it). False once the game asked to quit; a
  // closed window asks it to.
  bool step(bool present = true);
  // `frames` frames, or without end when negative, until the game asks to quit; the frames run.
  long run(long frames);
  // The engine the window shows: the player's, or a watched replay's while one plays.
  tr::Engine& shownEngine();
  // Draws what the window shows now (for a screenshot).
  void drawShown();

 private:
  // A replay the player asked to watch (replayWatch()) starts after the frame that asked; one
  // that cannot be played is a notice.
  void startAskedWatch();
  bool watchFrame(bool present);
  void endWatch(bool skipped);
  void finishFrame(tr::Engine& shown, bool present, int targetFrameRate);

  tr::Engine& engine_;
  tr::GameWindow* window_;
  FrameSource source_;
  std::unique_ptr<WatchSession> watch_;
  bool skipping_ = false;  // skipped: the watch ends once the press is let go
  // The first frame shown after a load (or the first of all) is marked for the launch trace.
  std::shared_ptr<bool> unshownLoad_ = std::make_shared<bool>(true);
  // Frames until the allocator's free memory is handed back, after a load (0: none due).
  std::shared_ptr<int> framesToTrim_ = std::make_shared<int>(0);
};

}  // namespace app
