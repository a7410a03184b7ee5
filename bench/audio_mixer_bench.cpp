// SPDX-License-Identifier: MIT
// The mixer's cost on the audio thread and its latency.
//
// BM_Mix: 10 ms of audio (441 frames) with 24 voices sounding: the player's engine (all its
// orders), four traffic engines placed in the world, music, and eighteen clips (loops and
// one-shots, some placed and moving, pitch-shifted). Budget: under 0.5 ms per 10 ms on one core.
// Its `allocations` counter counts heap allocations made inside mix() (budget: none).
// BM_Update: the main thread's part, once a frame.
// BM_EventToSound: a sound started as a game frame starts one, on the real device (SDL's dummy
// driver pulls at real-time rate, as a sound card does): from play() to the moment its first
// sample leaves the device's buffer. Budget: under 50 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/engine.h"

namespace {

thread_local bool counting = false;
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t n) {
  if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

struct Busy {
  tr::Engine engine;
  tr::AudioMixer mixer;
  std::vector<tr::AudioSource*> moving;

  Busy() {
    engine.catalogue().add("Main", [](tr::Scene&) {});
    engine.scenes().loadScene("Main");
    tr::Scene& s = *engine.scenes().activeScene();
    mixer.registerGameClips();
    s.createObject("Ear").addComponent<tr::AudioListener>();
    auto engineAt = [&](const char* name, tr::Vec3 at, bool placed) {
      tr::GameObject& o = s.createObject(name);
      o.transform().setPosition(at);
      auto& e = o.addComponent<tr::EngineSound>();
      e.character.cylinders = placed ? 4 : 8;
      e.rpm = placed ? 2500.f : 4200.f;
      e.load = 0.7f;
      e.running = true;
      e.place.spatial = placed;
    };
    engineAt("Player", {0.f, 0.f, 0.f}, false);
    for (int i = 0; i < 4; ++i) engineAt("Traffic", {10.f * float(i), 0.f, 30.f}, true);
    const char* clips[] = {"IdleLoop", "MusicCity", "CrashTraffic", "simple-tap", "GameOver"};
    for (int i = 0; i < 19; ++i) {
      tr::GameObject& o = s.createObject("Clip");
      o.transform().setPosition({float(i), 0.f, 20.f});
      auto& a = o.addComponent<tr::AudioSource>();
      a.clip = clips[i % 5];
      a.loop = true;
      a.pitch = 0.8f + 0.03f * float(i);
      a.bus = i == 1 ? tr::AudioBus::Music : tr::AudioBus::Effects;
      a.place.spatial = i % 2 == 0;
      a.play();
      if (a.place.spatial) moving.push_back(&a);
    }
    engine.tick(1.f / 60.f);
    mixer.update(engine);
  }
  int frames = 0;
  void frame() {
    // Back and forth past the listener, at up to 30 m/s: always in earshot, always shifting.
    ++frames;
    for (auto* a : moving) {
      tr::Transform& t = a->gameObject().transform();
      const tr::Vec3 p = t.position();
      t.setPosition({p.x, p.y, 30.f * std::sin(0.017f * static_cast<float>(frames))});
    }
    engine.tick(1.f / 60.f);
    mixer.update(engine);
  }
};

void BM_Mix(benchmark::State& state) {
  Busy b;
  std::vector<float> out(2 * 441);
  int ticks = 0;
  for (auto _ : state) {
    if (++ticks % 2 == 0) {  // a game frame every 16.7 ms of audio, outside the timing
      state.PauseTiming();
      b.frame();
      state.ResumeTiming();
    }
    counting = true;
    b.mixer.mix(out.data(), 441);
    counting = false;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = b.mixer.voiceCount();
  state.counters["allocations"] = static_cast<double>(allocations.load());
  state.SetLabel("per 10 ms of audio");
}
BENCHMARK(BM_Mix)->Unit(benchmark::kMicrosecond);

void BM_Update(benchmark::State& state) {
  Busy b;
  for (auto _ : state) b.mixer.update(b.engine);
  state.counters["voices"] = b.mixer.voiceCount();
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

// How long each of the game's clips takes to synthesise (once, when first played, or ahead on the
// baking thread for the slow ones).
void BM_Synthesise(benchmark::State& state, const char* clip) {
  for (auto _ : state) {
    tr::Engine engine;
    engine.catalogue().add("Main", [](tr::Scene&) {});
    engine.scenes().loadScene("Main");
    tr::AudioMixer mixer;
    mixer.registerGameClips();
    auto& s = engine.scenes().activeScene()->createObject("S").addComponent<tr::AudioSource>();
    s.clip = clip;
    s.play();
    engine.tick(1.f / 60.f);
    mixer.update(engine);  // makes the clip
  }
}
BENCHMARK_CAPTURE(BM_Synthesise, MenuMusic, "MenuMusic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, MusicCity, "MusicCity")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, AmbienceCountry, "AmbienceCountry")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, CrashTraffic, "CrashTraffic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, RollGravel, "RollGravel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, TreeCreak, "TreeCreak")->Unit(benchmark::kMillisecond);

struct Device {
  tr::AudioMixer* mixer;
  std::atomic<bool> armed{false};
  std::atomic<long long> heardAt{0};  // ns on the steady clock: the sound's first sample out
};

void pull(void* user, Uint8* stream, int bytes) {
  auto* d = static_cast<Device*>(user);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  d->mixer->mix(out, frames);
  if (!d->armed.load()) return;
  for (int i = 0; i < frames; ++i) {
    if (out[2 * i] == 0.f) continue;
    // This buffer starts playing once the one queued before it has played out; its sample i
    // plays i frames after that.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const double ahead = double(frames + i) / tr::AudioMixer::kRate;
    d->heardAt = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() +
                 static_cast<long long>(ahead * 1e9);
    d->armed = false;
    return;
  }
}

void BM_EventToSound(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    state.SkipWithError("no audio");
    return;
  }
  tr::Engine engine;
  engine.catalogue().add("Main", [](tr::Scene&) {});
  engine.scenes().loadScene("Main");
  tr::AudioMixer mixer;
  mixer.registerGameClips();
  auto& tap = engine.scenes().activeScene()->createObject("Tap").addComponent<tr::AudioSource>();
  tap.clip = "simple-tap";
  Device d{&mixer};
  SDL_AudioSpec want{}, have{};
  want.freq = tr::AudioMixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = tr::AudioMixer::kDeviceFrames;
  want.callback = pull;
  want.userdata = &d;
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!id) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(id, 0);
  double worst = 0.0, total = 0.0;
  long n = 0;
  for (auto _ : state) {
    // Let the last tap ring out, then start the next at a random point of the device's cycle.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(120 + std::rand() % 17));
    engine.tick(1.f / 60.f);
    mixer.update(engine);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    tap.play();            // during the frame
    mixer.update(engine);  // at its end
    d.armed = true;
    while (d.armed.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double ms =
        double(d.heardAt.load() -
               std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch())
                   .count()) /
        1e6;
    worst = std::max(worst, ms);
    total += ms;
    ++n;
  }
  SDL_CloseAudioDevice(id);
  state.counters["mean_ms"] = total / double(std::max(n, 1L));
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_EventToSound)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
