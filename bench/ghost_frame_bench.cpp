// SPDX-License-Identifier: MIT
// What the best run's ghost adds to a frame drawn at 1280x720: the autopilot's run of a level
// played back in a window with the ghost racing it a second ahead (the same run's poses), the
// ghost shown on every other frame, so that each frame with it has a neighbour without it over
// nearly the same view. Prints the median frame time with and without it, their difference and
// the median of the pairwise differences, and the extra draws and triangles. Run under Xvfb on
// two cores:
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/bench/ghost_frame_bench
// BENCH_LEVEL=N plays level N (4, in the city, unless told); BENCH_SCALE fixes the 3D view's
// scale (unset, the window's dynamic resolution chooses).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "autopilot/level_run.h"
#include "content/catalogue.h"
#include "level_play/ghost_car.h"
#include "level_play/replay_player.h"
#include "level_play/replay_recorder.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/gl_renderer.h"
#include "platform/window.h"
#include "run_state/key_binding_prefs.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main() {
  const char* levelText = std::getenv("BENCH_LEVEL");
  const int level = levelText ? std::atoi(levelText) : 4;
  autopilot::LevelDataRoutes routes;
  const autopilot::LevelResult run = autopilot::runLevel({.level = level, .car = 0}, routes);
  if (!run.replay || run.replay->poses.size() < 24) {
    std::fprintf(stderr, "ghost_frame_bench: level %d has no run to race\n", level);
    return 1;
  }
  const Replay& replay = *run.replay;
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  ReplayPlayer::writeStore(replay);
  tr::WindowOptions options;
  options.frameRate = tr::FrameRate::Uncapped;
  if (const char* scale = std::getenv("BENCH_SCALE")) {
    options.renderScale = static_cast<float>(std::atof(scale));
  }
  std::string error;
  auto window = tr::GameWindow::open(options, &error);
  if (!window) {
    std::fprintf(stderr, "ghost_frame_bench: %s\n", error.c_str());
    return 1;
  }
  tr::Engine engine(ReplayPlayer::engineConfig(replay));
  engine.input().setBindings(loadKeyBindings());
  content::registerScenes(engine.catalogue());
  engine.setRenderHook([&] { window->draw(engine); });
  engine.scenes().loadScene("GameScene");
  ReplayRecorder* recorder = engine.findAny("GameSceneManager")->getComponent<ReplayRecorder>();
  GhostCar* ghost = engine.findAny("GhostCar")->getComponent<GhostCar>();
  // A second ahead of the car, where the chase camera sees it.
  ghost->race(std::vector<GhostPose>(replay.poses.begin() + 12, replay.poses.end()), replay.car);
  ReplayPlayer player(replay);
  player.begin(engine);
  std::vector<double> with, without, pairs;
  int drawsWith = 0, drawsWithout = 0, trianglesWith = 0, trianglesWithout = 0;
  double last = -1.0;
  const std::uint32_t settle = 240;  // the help panel and the countdown's start
  for (std::uint32_t f = 0; f < replay.outcome.frames && !recorder->finished; ++f) {
    const bool shown = f % 2 == 0;
    tr::setActive(ghost->looks[static_cast<std::size_t>(replay.car)], shown);
    const auto t0 = std::chrono::steady_clock::now();
    window->pumpEvents(engine);
    engine.tick(player.feed(engine, f));
    window->present();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (f < settle) continue;
    const tr::FrameStats& s = window->renderer().stats();
    (shown ? with : without).push_back(ms);
    (shown ? drawsWith : drawsWithout) += s.drawCalls;
    (shown ? trianglesWith : trianglesWithout) += s.triangles;
    if (!shown && last >= 0.0) pairs.push_back(last - ms);
    last = shown ? ms : -1.0;
  }
  if (with.empty() || without.empty()) {
    std::fprintf(stderr, "ghost_frame_bench: the run is too short to measure\n");
    return 1;
  }
  const double n = static_cast<double>(std::min(with.size(), without.size()));
  std::printf("level %d, %zu frame pairs at 1280x720 (%s)\n", level, pairs.size(),
              window->glVersion().c_str());
  std::printf("median frame: %.2f ms with the ghost, %.2f ms without: %+.3f ms\n", median(with),
              median(without), median(with) - median(without));
  std::printf("median of the pairwise differences (frame with it - the next without): %+.3f ms\n",
              median(pairs));
  std::printf("per frame: %+.1f draws, %+.0f triangles\n", (drawsWith - drawsWithout) / n,
              (trianglesWith - trianglesWithout) / n);
  return 0;
}
