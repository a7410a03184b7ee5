// SPDX-License-Identifier: MIT
// The launch path and the menus in a 1280x720 window, run by the game's own loop (a frame:
// events, tick, draw when the picture changed, swap, wait out the frame): the time from main()
// to the splash's first frame and to an interactive home screen, resident memory on the home
// screen, and the processor time (all threads) each screen takes while it idles. In-process,
// without the store, sound or services: launch_bench times and weighs the game's own binary
// from its exec. Run under Xvfb for software GL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/menu_idle_bench
// BENCH_IDLE_SECONDS sets how long each screen idles (default 5); BENCH_WHAT_MOVES=1 lists the
// objects that still change while the game is paused; BENCH_SCALE fixes the 3D view's scale.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/render.h"
#include "platform/render/gl_renderer.h"
#include "platform/ui.h"

#include "app_shell/app_delegate.h"
#include "content/catalogue.h"
#include "level_play/game_scene_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

double ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Loop {
  tr::Engine& engine;
  tr::GameWindow& window;
  int drawn = 0;
  // One frame of the game's windowed loop.
  void frame() {
    window.pumpEvents(engine);
    engine.tick(window.frameTime());
    window.present();
    window.limitFrameRate(engine.application().targetFrameRate());
  }
};

}  // namespace

int main() {
  const auto launched = Clock::now();
  const double idle =
      std::getenv("BENCH_IDLE_SECONDS") ? std::atof(std::getenv("BENCH_IDLE_SECONDS")) : 5.0;
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  std::string error;
  // BENCH_SCALE fixes the share of the window the 3D view is drawn at; unset, the window's
  // dynamic resolution chooses, as in the game.
  tr::WindowOptions options;
  if (const char* scale = std::getenv("BENCH_SCALE")) {
    options.renderScale = static_cast<float>(std::atof(scale));
  }
  auto window = tr::GameWindow::open(options, &error);
  if (!window) {
    std::fprintf(stderr, "menu_idle_bench: %s\n", error.c_str());
    return 1;
  }
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  content::registerClassFields();
  int drawn = 0;
  engine.setRenderHook([&] { drawn += window->drawIfChanged(engine) ? 1 : 0; });
  engine.scenes().addLoadListener(
      [&](const tr::Scene&) { engine.application().setTargetFrameRate(60); });
  Loop loop{engine, *window};
  engine.scenes().loadScene("SplashScene");
  loop.frame();
  std::printf("launch to the splash's first frame: %.0f ms\n", ms(launched));
  const auto splashShown = Clock::now();
  while (engine.scenes().activeSceneName() != "IndexScene") loop.frame();
  const double toHome = ms(splashShown);
  const auto homeLoaded = Clock::now();
  loop.frame();  // the home screen's first frame: its controls answer from here
  std::printf(
      "splash and fade to the home screen: %.0f ms; home screen loaded to interactive: "
      "%.0f ms\n",
      toHome, ms(homeLoaded));

  auto measure = [&](const char* what) {
    for (int i = 0; i < 30; ++i) loop.frame();  // settle: the car lands, the fades end
    const int drawnBefore = drawn;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    while (ms(t0) < idle * 1000.0) loop.frame();
    const double wall = ms(t0) / 1000.0;
    std::printf("%-34s %.3f of a core, %.0f frames drawn a second, resident %ld MiB\n", what,
                (cpuSeconds() - cpu0) / wall, (drawn - drawnBefore) / wall, residentKiB() / 1024);
  };
  measure("home screen (the garage turns):");
  {
    // Where a garage frame's drawing goes: each pass waited for, over a few dozen frames.
    tr::GlRenderer& r = window->renderer();
    r.timePasses = true;
    tr::FrameStats sum;
    const int before = drawn;
    const auto t0 = Clock::now();
    while (drawn - before < 30 && ms(t0) < 10000.0) {
      const int was = drawn;
      loop.frame();
      if (drawn == was) continue;
      const tr::FrameStats& s = r.stats();
      sum.shadowMs += s.shadowMs;
      sum.opaqueMs += s.opaqueMs;
      sum.skyMs += s.skyMs;
      sum.transparentMs += s.transparentMs;
      sum.upscaleMs += s.upscaleMs;
      sum.uiMs += s.uiMs;
      sum.drawCalls = s.drawCalls;
      sum.triangles = s.triangles;
    }
    r.timePasses = false;
    const double n = std::max(drawn - before, 1);
    std::printf(
        "  a garage frame, mean ms: shadow %.2f, opaque %.2f, sky %.2f, transparent %.2f, "
        "upscale %.2f, ui %.2f; %d draws, %d triangles; 3D view at %.3f of the window\n",
        sum.shadowMs / n, sum.opaqueMs / n, sum.skyMs / n, sum.transparentMs / n, sum.upscaleMs / n,
        sum.uiMs / n, sum.drawCalls, sum.triangles, r.renderScale);
  }
  engine.scenes().loadScene("SettingsScene");
  measure("settings screen (static):");
  engine.scenes().loadScene("LevelScene");
  measure("level selection (static):");
  store->setInt("LevelNo", 1);
  store->setInt("Mode", 2);
  engine.scenes().loadScene("GameScene");
  for (int i = 0; i < 5; ++i) loop.frame();
  engine.findAny("GameSceneManager")->getComponent<GameSceneManager>()->openPauseMenu();
  // BENCH_WHAT_MOVES=1 names what still changes from one paused frame to the next.
  if (std::getenv("BENCH_WHAT_MOVES")) {
    auto look = [](tr::GameObject& o) {
      std::string l = std::to_string(o.transformVersion());
      if (auto* t = o.getComponent<tr::Text>()) l += t->text;
      if (auto* i = o.getComponent<tr::Image>()) l += std::to_string(i->color.a + i->fillAmount);
      if (auto* r = o.getComponent<tr::MeshRenderer>()) {
        l += std::to_string(r->material.textureOffset.x + r->material.color.r);
      }
      return l;
    };
    std::map<tr::GameObject*, std::string> before;
    engine.forEachObject([&](tr::GameObject& o) {
      if (o.activeInHierarchy()) before[&o] = look(o);
    });
    loop.frame();
    engine.forEachObject([&](tr::GameObject& o) {
      auto it = before.find(&o);
      if (o.activeInHierarchy() && (it == before.end() || it->second != look(o))) {
        std::printf("changes: %s\n", o.path().c_str());
      }
    });
  }
  measure("game scene, paused (static):");
  return 0;
}
