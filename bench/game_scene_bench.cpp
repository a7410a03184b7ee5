// SPDX-License-Identifier: MIT
// One simulated frame of "GameScene" on level 4 with the car driving, headless; what drawing adds
// to it (the drawn poses and the chase camera's view); and the scene's load for a level of each
// environment.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/catalogue.h"
#include "content/level_content.h"
#include "level_play/game_scene_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "services/level_tables.h"

namespace {

// Level 4 in the level mode with the given car, its help panel acknowledged and the clock
// running, on a store in memory.
struct Level4 {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::Engine engine;
  explicit Level4(int car) {
    store->setInt("LevelNo", 4);
    store->setInt("Mode", 2);
    store->setInt("carSpawnIndex", car);
    store->setString("TIMEVALUE", VarValue::leveltime_);
    content::registerScenes(engine.catalogue());
    engine.scenes().loadScene("GameScene");
    engine.tick(1.f / 60.f);
    runState().isHelppanalshown = true;
    engine.findAny("HelpPanel")->setActive(false);
    engine.findAny("TimeManager")->setActive(true);
  }
};

void BM_GameSceneFrame(benchmark::State& state) {
  Level4 level(2);
  tr::Engine& engine = level.engine;
  engine.input().setAxis("Vertical", 1.f);
  for (int i = 0; i < 120; ++i) engine.tick(1.f / 60.f);
  for (auto _ : state) engine.tick(1.f / 60.f);
  state.counters["car_kmh"] = engine.findAny("Car2")->getComponent<tr::CarController>()->speedKmh();
  state.counters["objects"] = [&] {
    int n = 0;
    engine.forEachObject([&](tr::GameObject&) { ++n; });
    return n;
  }();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// What drawing adds to a frame of level 4: the drawn poses (every body blended between its last
// two steps) and the chase camera's view (its sphere casts), as a window's frame runs them once a
// frame; the step's capture of the poses is counted every frame though it comes five frames in
// six. Arg 0: the car waits at its start; 1: it drives off down the street; 2: it waits with a
// wall just behind it, so the view looks for a way up over the car (the most casts a frame).
void BM_DrawnPosesAndChaseView(benchmark::State& state) {
  Level4 level(2);
  tr::Engine& engine = level.engine;
  engine.setRenderHook([] {});
  if (state.range(0) == 2) {
    const tr::Transform& car = engine.findAny("Car2")->transform();
    tr::GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition(car.position() - car.forward() * 3.2f + tr::Vec3(0.f, 1.f, 0.f));
    wall.transform().setRotation(car.rotation());
    wall.addComponent<tr::Collider>({.shape = tr::BoxShape{{8.f, 4.f, 0.5f}}});
  }
  if (state.range(0) == 1) {
    // As the help panel's OK leaves it: the countdown on, the car free to go.
    engine.findAny("GameSceneManager")->getComponent<GameSceneManager>()->helppanalshowornot();
    engine.findAny("HelpPanel")->setActive(false);
    engine.findAny("TimeManager")->setActive(true);
    for (int i = 0; i < 30; ++i) engine.tick(1.f / 60.f);
    engine.input().setAxis("Vertical", 1.f);
  }
  for (int i = 0; i < 120; ++i) engine.tick(1.f / 60.f);
  tr::DrawnPoses& drawn = engine.drawnPoses();
  float fraction = 0.f;
  for (auto _ : state) {
    engine.tick(1.f / 60.f);
    fraction = fraction > 0.8f ? 0.f : fraction + 0.17f;
    const auto start = std::chrono::steady_clock::now();
    drawn.afterStep();
    drawn.prepare(fraction);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["followed"] = static_cast<double>(drawn.moved().size());
  state.counters["car_kmh"] = engine.findAny("Car2")->getComponent<tr::CarController>()->speedKmh();
}
BENCHMARK(BM_DrawnPosesAndChaseView)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// Level 4 with the car waiting at the crossing's stop line: the lights cycle, the four traffic
// cars loop the cross street past it, their sensors and the stop lines report every step.
void BM_Level4CrossingFrame(benchmark::State& state) {
  Level4 level(0);
  tr::Engine& engine = level.engine;
  tr::GameObject* line = engine.findAny("TrafficSignalBreakZone");
  tr::GameObject* car = engine.findAny("Car0");
  if (line && car) {
    car->getComponent<tr::Rigidbody>()->teleport(
        line->transform().position() + tr::Vec3(3.f, -0.4f, -6.f), tr::math::identity());
  }
  for (int i = 0; i < 120; ++i) engine.tick(1.f / 60.f);
  long frames = 0;
  for (auto _ : state) {
    engine.tick(1.f / 60.f);
    ++frames;
  }
  int moving = 0;
  engine.forEachObject([&](tr::GameObject& o) {
    if (o.compareTag("CarCollision") && o.activeInHierarchy()) ++moving;
  });
  state.counters["traffic_cars"] = moving;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_Level4CrossingFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// Loading "GameScene" for a level of each environment: the track built from its data (ground,
// roads, scenery, zones), the markers of all thirty levels, the HUD and the garage. The level
// data itself is read once a process, before the timing.
void BM_GameSceneLoad(benchmark::State& state) {
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  store->setInt("LevelNo", static_cast<int>(state.range(0)));
  store->setInt("Mode", 2);
  store->setString("TIMEVALUE", VarValue::leveltime_);
  content::LevelCatalogue::shared();
  for (auto _ : state) {
    tr::Engine engine;
    content::registerScenes(engine.catalogue());
    engine.scenes().loadScene("GameScene");
    engine.tick(1.f / 60.f);  // the load takes effect at the end of the frame
  }
}
BENCHMARK(BM_GameSceneLoad)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
