// One simulated frame of "GameScene" on level 4 with the car driving, headless.
#include <benchmark/benchmark.h>

#include "content/catalogue.h"
#include "level_play/game_scene_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "services/level_tables.h"

namespace {

void BM_GameSceneFrame(benchmark::State& state) {
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  store->setInt("LevelNo", 4);
  store->setInt("Mode", 2);
  store->setInt("carSpawnIndex", 2);
  store->setString("TIMEVALUE", VarValue::leveltime_);
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  engine.scenes().loadScene("GameScene");
  engine.tick(1.f / 60.f);
  runState().isHelppanalshown = true;
  engine.findAny("HelpPanel")->setActive(false);
  engine.findAny("TimeManager")->setActive(true);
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

}  // namespace

BENCHMARK_MAIN();
