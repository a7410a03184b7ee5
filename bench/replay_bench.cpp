// SPDX-License-Identifier: MIT
// The replays' costs, headless, per level the autopilot drives (car 0, on the axes):
//  - recording: ReplayRecorder::lateUpdate timed alone each frame of the run played back (the
//    engine's own call of it switched off), per frame and per fixed step (0.02 s);
//  - playing back as `threeroads --replay` does: the real-time factor of the whole play (the
//    scene's load included) and of its frames alone, and the load's share.
// Run pinned to one core, e.g.: taskset -c 2 build/bench/replay_bench [level ...] (default:
// 2 4 8 14 26, one of each environment and the heaviest city levels). BENCH_REPEATS (3) plays
// each level so many times; the figures are medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/replay_check.h"
#include "autopilot/level_run.h"
#include "content/catalogue.h"
#include "level_play/replay_player.h"
#include "level_play/replay_recorder.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "run_state/key_binding_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Played {
  double loadSeconds = 0.0;
  double frameSeconds = 0.0;
  double recorderSeconds = 0.0;  // in the recorder's lateUpdate
  std::uint32_t frames = 0;
  bool matches = false;
};

// Plays `replay` as the check does, timing the load, the frames and the recorder's part of them.
Played play(const Replay& replay) {
  Played p;
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  ReplayPlayer::writeStore(replay);
  tr::Engine engine(ReplayPlayer::engineConfig(replay));
  engine.input().setBindings(loadKeyBindings());
  content::registerScenes(engine.catalogue());
  const auto t0 = Clock::now();
  engine.scenes().loadScene("GameScene");
  ReplayRecorder* recorder = engine.findAny("GameSceneManager")->getComponent<ReplayRecorder>();
  // The engine's call is off; the loop below makes it, timed, where the engine would (after
  // the frame's other late updates, which it does not depend on).
  recorder->setEnabled(false);
  ReplayPlayer player(replay);
  player.begin(engine);
  const auto t1 = Clock::now();
  for (std::uint32_t f = 0; f < replay.outcome.frames && !recorder->finished; ++f) {
    engine.tick(player.feed(engine, f));
    const auto r0 = Clock::now();
    recorder->lateUpdate();
    p.recorderSeconds += std::chrono::duration<double>(Clock::now() - r0).count();
    ++p.frames;
  }
  const auto t2 = Clock::now();
  p.loadSeconds = std::chrono::duration<double>(t1 - t0).count();
  p.frameSeconds = std::chrono::duration<double>(t2 - t1).count() - p.recorderSeconds;
  p.matches =
      recorder->finished && recorder->replay().outcome.worldHash == replay.outcome.worldHash;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {2, 4, 8, 14, 26};
  const int repeats = std::getenv("BENCH_REPEATS") ? std::atoi(std::getenv("BENCH_REPEATS")) : 3;
  autopilot::LevelDataRoutes routes;
  std::printf(
      "level  frames  game s  recorder us/frame  us/fixed step  load ms  frames x real time  "
      "whole play x real time  check x  same world\n");
  for (int level : levels) {
    autopilot::LevelResult r = autopilot::runLevel({.level = level, .car = 0}, routes);
    if (!r.replay) continue;
    const Replay& replay = *r.replay;
    std::vector<double> perFrame, load, framesFactor, wholeFactor, checkFactor;
    bool same = true;
    std::uint32_t frames = 0;
    for (int k = 0; k < repeats; ++k) {
      // A B A B: the timed play and the game's own check (the recorder untimed) in turn.
      const Played p = play(replay);
      const app::ReplayVerdict v = app::playReplay(replay);
      frames = p.frames;
      const double game = static_cast<double>(p.frames) / 60.0;
      perFrame.push_back(p.recorderSeconds * 1e6 / std::max(1u, p.frames));
      load.push_back(p.loadSeconds * 1e3);
      framesFactor.push_back(game / std::max(1e-9, p.frameSeconds + p.recorderSeconds));
      wholeFactor.push_back(game /
                            std::max(1e-9, p.loadSeconds + p.frameSeconds + p.recorderSeconds));
      checkFactor.push_back(game / std::max(1e-9, v.wallSeconds));
      same = same && p.matches && v.mismatch.empty();
    }
    const double us = median(perFrame);
    // 60 frames a second against 50 fixed steps: a step's share of the recording.
    std::printf("%5d  %6u  %6.1f  %17.2f  %13.2f  %7.0f  %18.0f  %22.0f  %7.0f  %s\n", level,
                frames, frames / 60.0, us, us * 60.0 / 50.0, median(load), median(framesFactor),
                median(wholeFactor), median(checkFactor), same ? "yes" : "NO");
  }
  return 0;
}
