// SPDX-License-Identifier: MIT
// Resident memory over many windowed loads of one scene: it must stay flat (each load used to
// keep the unloaded scene's GPU meshes). Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/scene_soak_bench
// Environment: BENCH_LOADS (default 2000), BENCH_SCENE (default "GameScene", level 4).
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "content/catalogue.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/gl_renderer.h"
#include "platform/window.h"
#include "services/level_tables.h"

namespace {

// Resident set in KiB, from /proc.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Bytes handed out by malloc and not yet freed, in KiB.
long heapKiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

}  // namespace

int main() {
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  store->setInt("LevelNo", 4);
  store->setInt("Mode", 2);
  store->setString("TIMEVALUE", VarValue::leveltime_);
  const int loads = std::getenv("BENCH_LOADS") ? std::atoi(std::getenv("BENCH_LOADS")) : 2000;
  const std::string scene = std::getenv("BENCH_SCENE") ? std::getenv("BENCH_SCENE") : "GameScene";
  tr::WindowOptions options;
  options.width = 640;
  options.height = 360;
  options.frameRate = tr::FrameRate::Uncapped;
  std::string error;
  // BENCH_HEADLESS=1 loads without a window, to tell the renderer's share from the engine's.
  const bool headless = std::getenv("BENCH_HEADLESS") != nullptr;
  auto window = headless ? nullptr : tr::GameWindow::open(options, &error);
  if (!window && !headless) {
    std::fprintf(stderr, "scene_soak_bench: %s\n", error.c_str());
    return 1;
  }
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  if (window) engine.setRenderHook([&] { window->draw(engine); });
  long firstKiB = 0;
  const auto start = std::chrono::steady_clock::now();
  std::printf("%s, %d loads, one drawn frame each\n", scene.c_str(), loads);
  std::printf("%8s %12s %12s %12s\n", "loads", "resident KiB", "heap KiB", "GPU meshes");
  for (int n = 1; n <= loads; ++n) {
    if (!engine.scenes().loadScene(scene)) return 1;
    if (window) window->pumpEvents(engine);
    engine.tick(1.f / 60.f);
    if (window) window->present();
    // The first loads warm the caches and the driver; the rest must add nothing.
    if (n == 20) firstKiB = residentKiB();
    if (n == 1 || n == 20 || n % 250 == 0 || n == loads) {
      std::printf("%8d %12ld %12ld %12zu\n", n, residentKiB(), heapKiB(),
                  window ? window->renderer().liveMeshes() : 0);
      std::fflush(stdout);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long lastKiB = residentKiB();
  std::printf("growth after load 20: %+ld KiB (%+.2f KiB a load); %.1f ms a load\n",
              lastKiB - firstKiB, static_cast<double>(lastKiB - firstKiB) / (loads - 20),
              seconds * 1e3 / loads);
  return 0;
}
