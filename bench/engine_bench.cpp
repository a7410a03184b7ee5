// SPDX-License-Identifier: MIT
// The engine's own cost per frame: 2,000 objects with a component each, 500 running routines.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

// Times engine.tick on a scene that mixes two kinds of work: Spinners do theirs in update, while
// Tickers have no update and count only through routines, which BM_EngineFrame starts before the
// timed loop.
struct Spinner : tr::WithSurface<Spinner> {
  static constexpr const char* kType = "Spinner";
  float angle = 0.f;
  void update() override { angle += engine().time().deltaTime; }
};

struct Ticker : tr::WithSurface<Ticker> {
  static constexpr const char* kType = "Ticker";
  int ticks = 0;
  tr::Routine everyFrame() {
    while (true) {
      ++ticks;
      co_await tr::next_frame();
    }
  }
  // Waits before counting, so the first increment comes half a second in, about 30 ticks at 1/60
  // s.
  tr::Routine everyHalfSecond() {
    while (true) {
      co_await tr::wait_seconds(0.5);
      ++ticks;
    }
  }
};

void buildScene(tr::Scene& s) {
  // 50 roots with 39 children each: 2,000 objects.
  for (int r = 0; r < 50; ++r) {
    tr::GameObject& root = s.createObject("Root" + std::to_string(r));
    root.addComponent<Spinner>();
    for (int c = 0; c < 39; ++c) {
      tr::GameObject& child = s.createObject("Child" + std::to_string(c), &root);
      // Ten Tickers under each of 50 roots give the 500 that BM_EngineFrame starts routines on;
      // roots and other children make 1,500 Spinners.
      if (c < 10) {
        child.addComponent<Ticker>();
      } else {
        child.addComponent<Spinner>();
      }
    }
  }
}

void BM_EngineFrame(benchmark::State& state) {
  tr::Engine engine;
  engine.catalogue().add("Bench", buildScene);
  engine.scenes().loadScene("Bench");
  int started = 0;
  engine.forEachObject([&](tr::GameObject& o) {
    if (auto* t = o.getComponent<Ticker>(); t && started < 500) {
      // Even counts wait half a second and odd ones resume each frame, 250 of each.
      t->startRoutine(started % 2 ? t->everyFrame() : t->everyHalfSecond());
      ++started;
    }
  });
  for (auto _ : state) engine.tick(1.f / 60.f);
  // Neither routine returns, so 500 are expected even after timing.
  state.counters["routines"] = static_cast<double>(engine.routines().count());
  int objects = 0;
  engine.forEachObject([&](tr::GameObject&) { ++objects; });
  state.counters["objects"] = objects;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
