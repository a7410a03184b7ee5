// SPDX-License-Identifier: MIT
// One committed preference write, and the worst single write over a long run (the stall a frame
// would see if the store checkpointed inline).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/prefs.h"

namespace {

std::filesystem::path benchFile() {
  return std::filesystem::temp_directory_path() /
         ("threeroads-prefs-bench-" + std::to_string(getpid()) + ".sqlite");
}

void removeStore(const std::filesystem::path& p) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
}

void BM_CommittedIntWrite(benchmark::State& state) {
  auto file = benchFile();
  {
    auto store = tr::openPreferenceStore(file).store;
    int i = 0;
    for (auto _ : state) store->setInt("COINS", ++i);
  }
  removeStore(file);
}
BENCHMARK(BM_CommittedIntWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_CommittedTextWrite(benchmark::State& state) {
  auto file = benchFile();
  {
    auto store = tr::openPreferenceStore(file).store;
    for (auto _ : state)
      store->setString("CheckPoint2", "105.25:2.5:-7.125,0:0.7071068:0:0.7071068");
  }
  removeStore(file);
}
BENCHMARK(BM_CommittedTextWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// 5,000 writes as a long session would make them, with a checkpoint at every 250th write as scene
// loads place them: the slowest write and the 99.9th percentile show whether a frame can stall.
void BM_WorstWriteOverASession(benchmark::State& state) {
  auto file = benchFile();
  std::vector<double> micros;
  double checkpointMax = 0.0;
  for (auto _ : state) {
    auto store = tr::openPreferenceStore(file).store;
    micros.clear();
    for (int i = 0; i < 5000; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      store->setInt("key" + std::to_string(i % 64), i);
      auto t1 = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (i % 250 == 249) {
        auto c0 = std::chrono::steady_clock::now();
        store->checkpoint();
        auto c1 = std::chrono::steady_clock::now();
        checkpointMax =
            std::max(checkpointMax, std::chrono::duration<double, std::micro>(c1 - c0).count());
      }
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
  state.counters["max_us"] = micros.back();
  state.counters["checkpoint_max_us"] = checkpointMax;
  removeStore(file);
}
BENCHMARK(BM_WorstWriteOverASession)->Unit(benchmark::kMillisecond)->Iterations(3);

// A write while another program holds the store's write lock: it fails after a short wait, is
// kept for the next try, and must never cost a frame (16.7 ms). Reported: the slowest write.
void BM_WriteWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
  auto file = benchFile();
  {
    auto store = tr::openPreferenceStore(file).store;
    store->setInt("COINS", 0);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    double worst = 0.0;
    int i = 0, saved = 0;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      saved += store->setInt("COINS", ++i);
      auto t1 = std::chrono::steady_clock::now();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["max_ms"] = worst;
    state.counters["saved"] = saved;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  removeStore(file);
}
BENCHMARK(BM_WriteWhileAnotherProgramHoldsTheLock)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
