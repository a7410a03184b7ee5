// SPDX-License-Identifier: MIT
// One physics step of a driving scene: the player car, 10 kinematic traffic boxes and 40 trigger
// volumes over a 20,000-triangle ground, through the engine (car forces, synchronisation, trigger
// and contact callbacks) and, on the same world, Bullet's bare step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/game_scene/player_car.h"
#include "level_play/game_scene_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

namespace {

struct Shuttle : tr::WithSurface<Shuttle> {
  static constexpr const char* kType = "Shuttle";
  float phase = 0.f;
  tr::Vec3 origin{0.f};
  void start() override { origin = transform().position(); }
  void fixedUpdate() override {
    phase += engine().time().fixedDeltaTime;
    transform().setPosition(origin + tr::Vec3(std::sin(phase) * 8.f, 0.f, 0.f));
  }
};

struct TriggerCount : tr::WithSurface<TriggerCount> {
  static constexpr const char* kType = "TriggerCount";
  int events = 0;
  void onTriggerEnter(tr::Collider&) override { ++events; }
  void onTriggerStay(tr::Collider&) override { ++events; }
};

void buildBench(tr::Scene& s) {
  // A 100 x 100 grid of quads: 20,000 triangles, gently rolling.
  auto mesh = std::make_shared<tr::MeshData>();
  const int n = 100;
  const float cell = 8.f;
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      float h = 0.3f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
      mesh->vertices.push_back({(x - n / 2) * cell, h, (z - n / 2) * cell});
    }
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
      auto row = static_cast<std::uint32_t>(n + 1);
      mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  }
  tr::GameObject& ground = s.createObject("Ground");
  ground.setTag("Road");
  ground.addComponent<tr::Collider>({.shape = tr::TriangleMeshShape{mesh}});

  for (int i = 0; i < 10; ++i) {
    tr::GameObject& box = s.createObject("Traffic" + std::to_string(i));
    box.transform().setPosition({-30.f + 6.f * i, 1.f, 40.f + 10.f * i});
    box.addComponent<tr::Collider>({.shape = tr::BoxShape{{2.f, 1.5f, 4.f}}});
    box.addComponent<tr::Rigidbody>({.isKinematic = true});
    box.addComponent<Shuttle>();
  }
  for (int i = 0; i < 40; ++i) {
    tr::GameObject& t = s.createObject("Trigger" + std::to_string(i));
    t.transform().setPosition({0.f, 1.f, 5.f * i});
    t.addComponent<tr::Collider>({.shape = tr::BoxShape{{12.f, 3.f, 1.f}}, .isTrigger = true});
    t.addComponent<TriggerCount>();
  }
  tr::GameObject& manager = s.createObject("GameSceneManager");
  manager.addComponent<GameSceneManager>();
  content::buildPlayerCar(s, "PlayerCar", 4, {0.f, 1.f, 0.f}, &manager);
}

struct BenchWorld {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::Engine engine;
  BenchWorld() {
    engine.catalogue().add("Bench", buildBench);
    engine.scenes().loadScene("Bench");
    // The game scene's manager resets the run when it starts: the help panel counts as read
    // only after that, or the car is held on the road waiting for its OK.
    engine.tick(0.02f);
    runState().isHelppanalshown = true;
    engine.input().setAxis("Vertical", 1.f);
    engine.input().setAxis("Horizontal", 0.2f);
    for (int i = 0; i < 150; ++i) engine.tick(0.02f);  // settled and moving
  }
  tr::GameObject& car() { return *engine.findAny("PlayerCar"); }
  float kmh() { return car().getComponent<tr::CarController>()->speedKmh(); }
};

// The step timed must be the one players get: a car that stands still skips half the work.
bool checkDriving(benchmark::State& state, BenchWorld& w, const char* when) {
  const float kmh = w.kmh();
  const tr::Vec3 p = w.car().transform().position();
  if (kmh < 10.f || std::abs(p.x) > 380.f || std::abs(p.z) > 380.f || p.y < -5.f) {
    state.SkipWithError((std::string("the car is not driving on the ground ") + when + ": " +
                         std::to_string(kmh) + " km/h at " + std::to_string(p.x) + ", " +
                         std::to_string(p.y) + ", " + std::to_string(p.z))
                            .c_str());
    return false;
  }
  return true;
}

void BM_EngineFixedStep(benchmark::State& state) {
  BenchWorld w;
  if (!checkDriving(state, w, "before the run")) return;
  double kmhSum = 0.0;
  std::int64_t steps = 0;
  tr::CarFuel* fuel = w.car().getComponent<tr::CarFuel>();
  for (auto _ : state) {
    fuel->amount = fuel->capacity;  // a long run would otherwise drive the tank dry
    w.engine.tick(0.02f);           // exactly one fixed step a frame
    kmhSum += w.kmh();
    ++steps;
  }
  if (!checkDriving(state, w, "after the run")) return;
  state.counters["car_kmh"] = steps ? kmhSum / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_EngineFixedStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_BareBulletStep(benchmark::State& state) {
  BenchWorld w;
  for (auto _ : state) w.engine.physics().bareSimulationStep(0.02f);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
