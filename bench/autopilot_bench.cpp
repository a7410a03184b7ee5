// SPDX-License-Identifier: MIT
// The autopilot's headless real-time factor, per level with car 0: game time driven per second of
// wall-clock time, under the countdown (the steady drive) and over the whole try (the scene
// load and the settling before the start included); then the try's replay played back, as
// `threeroads --replay` plays one (load included). Run: build/bench/autopilot_bench [level ...]
// (default: every level).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/replay_check.h"
#include "autopilot/level_run.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) {
    for (int l = 1; l <= 30; ++l) levels.push_back(l);
  }
  autopilot::LevelDataRoutes routes;
  double slowest = 1e30;
  int slowestLevel = 0;
  std::printf("level  frames  game s  load ms  drive ms  x real time  whole try  replay  off m\n");
  for (int level : levels) {
    autopilot::LevelResult r = autopilot::runLevel({.level = level, .car = 0}, routes);
    if (!r.pending.empty() || r.frames == 0) continue;
    const double game = static_cast<double>(r.frames) / 60.0;
    const double drive = r.countdownWallSeconds;
    const double factor = static_cast<double>(r.seconds) / std::max(1e-9, drive);
    double replay = 0.0;
    if (r.replay) {
      const app::ReplayVerdict v = app::playReplay(*r.replay);
      if (v.refused.empty() && v.mismatch.empty()) {
        replay = static_cast<double>(v.frames) / 60.0 / std::max(1e-9, v.wallSeconds);
      } else {
        std::fprintf(stderr, "level %d: the replay did not play back: %s%s\n", level,
                     v.refused.c_str(), v.mismatch.c_str());
      }
    }
    std::printf("%5d  %6ld  %6.1f  %7.1f  %8.1f  %11.0f  %9.0f  %6.0f  %5.1f\n", level, r.frames,
                game, r.loadSeconds * 1e3, drive * 1e3, factor,
                game / std::max(1e-9, r.wallSeconds), replay, static_cast<double>(r.worstOffset));
    if (factor < slowest) {
      slowest = factor;
      slowestLevel = level;
    }
  }
  if (slowestLevel) std::printf("slowest: level %d at %.0fx real time\n", slowestLevel, slowest);
  return 0;
}
