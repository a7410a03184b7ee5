// SPDX-License-Identifier: MIT
// The online services against their budgets: one analytics event logged on the main thread with
// the log on disk, and the frames around a remote-configuration fetch (the request on its worker,
// the six preference writes on the main thread, into a real preference file).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/ads/simulated_network.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/remote_config/http_remote_config.h"
#include "services/level_tables.h"
#include "services/remote_config_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::filesystem::path tempDir(const char* what) {
  auto d = std::filesystem::temp_directory_path() /
           ("threeroads-" + std::string(what) + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(d);
  return d;
}

// Each event timed on its own: the median is what a frame pays, the tail what a bad frame does.
void BM_LogOneEventToDisk(benchmark::State& state) {
  const auto dir = tempDir("events-bench");
  tr::EventLog memory;
  tr::JsonLinesEventLog log({.directory = dir}, &memory);
  if (!log.open(nullptr)) {
    state.SkipWithError("cannot open the log");
    return;
  }
  std::vector<double> each;
  each.reserve(1 << 20);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    log.logEvent("Start", "level", "Level12");
    each.push_back(micros(Clock::now() - t0));
  }
  state.counters["median_us"] = percentile(each, 0.5);
  state.counters["p99_us"] = percentile(each, 0.99);
  state.counters["max_us"] = percentile(each, 1.0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogOneEventToDisk)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A configuration server answering the sample-sized document after `delayMs`.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  explicit Server(int delayMs) {
    std::string times = VarValue::leveltime_, scores = VarValue::levelscore;
    nlohmann_body = R"({"AB_FLOW":"2","level_time":)" + quote(times) + R"(,"level_score":)" +
                    quote(scores) + R"(,"mountain_prob":"0.5","city_prob":"0","country_prob":"1"})";
    http.Get("/config", [this, delayMs](const httplib::Request&, httplib::Response& r) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      r.set_content(nlohmann_body, "application/json");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    http.stop();
    thread.join();
  }
  static std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  std::string nlohmann_body;
};

// Frames of an otherwise idle engine while a fetch runs and completes: the slowest frame, and
// the frame that ran the completion (activation, six reads, table checks, six committed writes).
void BM_FramesAroundARemoteFetch(benchmark::State& state) {
  Server server(static_cast<int>(state.range(0)));
  const auto dir = tempDir("fetch-bench");
  auto opened = tr::openPreferenceStore(dir / "prefs.sqlite");
  tr::Prefs::Binding binding(*opened.store);
  std::vector<double> slowest, completion;
  for (auto _ : state) {
    tr::Engine engine;
    tr::HttpRemoteConfig service(
        {.url = "http://127.0.0.1:" + std::to_string(server.port) + "/config"},
        engine.mainThread());
    engine.setRemoteConfig(&service);
    tr::GameObject& o = engine.createObject("RemoteConfig");
    RemoteConfigLoader& loader = o.addComponent<RemoteConfigLoader>();
    double worst = 0.0, done = 0.0;
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
      const bool pendingBefore = loader.value_.empty();
      const auto t0 = Clock::now();
      engine.tick(1.f / 60.f);
      const double frame = micros(Clock::now() - t0);
      worst = std::max(worst, frame);
      if (pendingBefore && !loader.value_.empty()) {
        done = frame;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    slowest.push_back(worst);
    completion.push_back(done);
  }
  state.counters["slowest_frame_us"] = percentile(slowest, 1.0);
  state.counters["completion_frame_median_us"] = percentile(completion, 0.5);
  state.counters["completion_frame_max_us"] = percentile(completion, 1.0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FramesAroundARemoteFetch)
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// A frame of the simulated advert network with the rewarded video on screen.
void BM_AdOverlayFrame(benchmark::State& state) {
  tr::Engine engine;
  tr::SimulatedAdNetwork net(engine, {.latencyMs = 0, .videoSeconds = 1000});
  net.initialize("");
  auto& video = net.rewardBasedVideo();
  video.loadAd({}, "");
  engine.tick(1.f / 60.f);
  video.show();
  for (auto _ : state) engine.tick(1.f / 60.f);
}
BENCHMARK(BM_AdOverlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
