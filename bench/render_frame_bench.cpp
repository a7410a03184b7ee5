// SPDX-License-Identifier: MIT
// Frame time of "GameScene" (level 4, car driving) drawn at 1280x720: median and 95th
// percentile of the whole frame (simulation, drawing, swap), the processor time of all threads,
// the 3D view's scale, then a second run split by pass. Run under Xvfb for software GL:
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/bench/render_frame_bench
// Environment: BENCH_SCALE fixes the view's scale, BENCH_FRAMES the frames measured,
// BENCH_WIDTH the window's width, BENCH_NO_HUD=1 hides the HUD, BENCH_SERIES=1 lists frames,
// BENCH_SHOT=out.png writes the frame after the measured ones (what was being drawn),
// BENCH_LEVEL=N plays level N (4, in the city, unless told).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/catalogue.h"
#include "level_play/game_scene_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/gl_renderer.h"
#include "platform/window.h"
#include "run_state/run_state.h"
#include "services/level_tables.h"

int main() {
  const auto launched = std::chrono::steady_clock::now();
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  const char* level = std::getenv("BENCH_LEVEL");
  store->setInt("LevelNo", level ? std::atoi(level) : 4);
  store->setInt("Mode", 2);
  store->setString("TIMEVALUE", VarValue::leveltime_);
  tr::WindowOptions options;
  if (const char* w = std::getenv("BENCH_WIDTH")) {
    options.width = std::atoi(w);
    options.height = options.width * 9 / 16;
  }
  options.frameRate = tr::FrameRate::Uncapped;
  // BENCH_SCALE fixes the share of the window the 3D view is drawn at; unset, the window's
  // dynamic resolution chooses.
  if (const char* scale = std::getenv("BENCH_SCALE")) {
    options.renderScale = static_cast<float>(std::atof(scale));
  }
  std::string error;
  auto window = tr::GameWindow::open(options, &error);
  if (!window) {
    std::fprintf(stderr, "render_frame_bench: %s\n", error.c_str());
    return 1;
  }
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  engine.setRenderHook([&] { window->draw(engine); });
  engine.scenes().loadScene("GameScene");
  engine.tick(1.f / 60.f);
  window->present();
  const double firstFrameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched)
          .count();
  runState().isHelppanalshown = true;
  engine.findAny("HelpPanel")->setActive(false);
  engine.input().setAxis("Vertical", 1.f);
  // BENCH_NO_HUD=1 measures the 3D view alone.
  if (std::getenv("BENCH_NO_HUD")) engine.findAny("Canvas")->setActive(false);
  auto cpuMs = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
  };
  // BENCH_FRAMES shortens the run (for instruction counts under a profiler).
  const int frames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 360;
  std::vector<double> ms;
  double cpuStart = 0;
  double scaleSum = 0;
  const bool series = std::getenv("BENCH_SERIES") != nullptr;
  for (int i = 0; i < 60 + std::max(frames, 1); ++i) {
    if (i == 60) cpuStart = cpuMs();
    if (i >= 60) scaleSum += window->renderer().renderScale;
    auto t0 = std::chrono::steady_clock::now();
    window->pumpEvents(engine);
    engine.tick(1.f / 60.f);
    window->present();
    auto t1 = std::chrono::steady_clock::now();
    if (i >= 60) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    // BENCH_SERIES=1 lists every frame (number, milliseconds, scale) on stderr.
    if (series) {
      std::fprintf(stderr, "%d %.2f %.3f\n", i,
                   std::chrono::duration<double, std::milli>(t1 - t0).count(),
                   window->renderer().renderScale);
    }
  }
  const double cpuPerFrame = (cpuMs() - cpuStart) / static_cast<double>(ms.size());
  const double meanScale = scaleSum / static_cast<double>(ms.size());
  if (const char* shot = std::getenv("BENCH_SHOT")) {
    window->pumpEvents(engine);
    engine.tick(1.f / 60.f);
    if (!window->screenshot(shot, &error)) {
      std::fprintf(stderr, "render_frame_bench: %s\n", error.c_str());
    }
    window->present();
  }
  // A second run waits after every pass to split the frame (the stalls make it slower).
  window->renderer().timePasses = true;
  tr::FrameStats sum;
  double presentMs = 0;
  const int kTimed = std::max(frames / 3, 1);
  for (int i = 0; i < kTimed; ++i) {
    window->pumpEvents(engine);
    engine.tick(1.f / 60.f);
    const tr::FrameStats& s = window->renderer().stats();
    sum.shadowMs += s.shadowMs;
    sum.opaqueMs += s.opaqueMs;
    sum.skyMs += s.skyMs;
    sum.transparentMs += s.transparentMs;
    sum.upscaleMs += s.upscaleMs;
    sum.uiMs += s.uiMs;
    const auto swap0 = std::chrono::steady_clock::now();
    window->present();
    presentMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - swap0).count();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("GameScene 1280x720 (%s): median %.2f ms, p95 %.2f ms over %zu frames\n",
              window->glVersion().c_str(), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.size());
  std::printf("window opened, scene loaded and first frame shown %.0f ms after start\n",
              firstFrameMs);
  std::printf("quartiles: p10 %.2f, p25 %.2f, p75 %.2f, p99 %.2f ms\n", ms[ms.size() / 10],
              ms[ms.size() / 4], ms[ms.size() * 3 / 4], ms[ms.size() * 99 / 100]);
  const tr::FrameStats& last = window->renderer().stats();
  std::printf("last frame: %d draws, %d triangles, %d culled\n", last.drawCalls, last.triangles,
              last.culled);
  std::printf(
      "processor time (all threads): %.2f ms a frame; 3D view at %.3f of the window on "
      "average\n",
      cpuPerFrame, meanScale);
  std::printf(
      "passes, mean ms: shadow %.2f, opaque %.2f, sky %.2f, transparent %.2f, upscale %.2f, "
      "ui %.2f, present %.2f\n",
      sum.shadowMs / kTimed, sum.opaqueMs / kTimed, sum.skyMs / kTimed, sum.transparentMs / kTimed,
      sum.upscaleMs / kTimed, sum.uiMs / kTimed, presentMs / kTimed);
  return 0;
}
