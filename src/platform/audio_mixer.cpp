#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "platform/audio.h"
#include "platform/crash_reporter.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace tr {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kFullScale = 32767.f;

AudioClip tone(float seconds, const auto& sample) {
  AudioClip c;
  const int n = static_cast<int>(seconds * AudioMixer::kRate);
  c.samples.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float v = std::clamp(sample(static_cast<float>(i) / AudioMixer::kRate), -1.f, 1.f);
    c.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * kFullScale));
  }
  return c;
}

float saw(float phase) {
  return 2.f * (phase - std::floor(phase + 0.5f));
}

}  // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void AudioMixer::addClip(const std::string& name, AudioClip clip) {
  std::lock_guard lock(mutex_);
  recipes_.erase(name);
  clips_[name] = std::move(clip);
}

void AudioMixer::addClip(const std::string& name, std::function<AudioClip()> make) {
  std::lock_guard lock(mutex_);
  recipes_[name] = std::move(make);
}

bool AudioMixer::hasClip(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return clips_.count(name) > 0 || recipes_.count(name) > 0;
}

const AudioClip* AudioMixer::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  auto recipe = recipes_.find(name);
  if (recipe == recipes_.end()) return nullptr;
  AudioClip made = recipe->second();
  std::lock_guard lock(mutex_);
  recipes_.erase(name);
  return &(clips_[name] = std::move(made));
}

void AudioMixer::registerGameClips() {
  // Loops hold a whole number of periods so they join without a click.
  addClip("EngineLoop", [] {
    return tone(
        1.f, [](float t) { return 0.35f * saw(t * 110.f) + 0.2f * std::sin(kTwoPi * 55.f * t); });
  });
  addClip("IdleLoop", [] {
    return tone(1.f,
                [](float t) { return 0.3f * std::sin(kTwoPi * 40.f * t) + 0.12f * saw(t * 80.f); });
  });
  addClip("CrashTraffic", [] {
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> white(-1.f, 1.f);
    return tone(0.7f, [&](float t) { return white(noise) * std::exp(-6.f * t) * 0.9f; });
  });
  // A knock against a wall or a rail: a low thump under a short rattle of metal.
  addClip("Impact", [] {
    std::mt19937 noise(11);
    std::uniform_real_distribution<float> white(-1.f, 1.f);
    return tone(0.35f, [&](float t) {
      const float thump = std::sin(kTwoPi * (70.f - 60.f * t) * t) * std::exp(-14.f * t);
      const float rattle = white(noise) * std::exp(-22.f * t);
      return 0.7f * thump + 0.35f * rattle;
    });
  });
  addClip("simple-tap", [] {
    return tone(0.06f,
                [](float t) { return std::sin(kTwoPi * 1200.f * t) * std::exp(-60.f * t) * 0.6f; });
  });
  addClip("GameOver", [] {
    return tone(1.2f, [](float t) {
      const float f = t < 0.3f ? 523.f : t < 0.6f ? 440.f : t < 0.9f ? 349.f : 262.f;
      return 0.4f * std::sin(kTwoPi * f * t) * (1.f - t / 1.2f);
    });
  });
  auto arpeggio = [](std::vector<float> notes, float beat) {
    return [notes, beat](float t) {
      const auto i = static_cast<std::size_t>(t / beat) % notes.size();
      const float local = std::fmod(t, beat);
      return 0.22f * std::sin(kTwoPi * notes[i] * t) * std::exp(-3.f * local) +
             0.08f * std::sin(kTwoPi * notes[0] * 0.5f * t);
    };
  };
  addClip("GameMusic", [arpeggio] {
    return tone(4.f, arpeggio({262.f, 330.f, 392.f, 494.f, 392.f, 330.f, 294.f, 349.f}, 0.5f));
  });
  addClip("MenuMusic", [arpeggio] {
    return tone(4.f, arpeggio({220.f, 262.f, 330.f, 262.f}, 1.f));
  });
}

namespace {
void callback(void* self, Uint8* stream, int bytes) {
  // SDL starts the callback's thread: it takes the crash reporter's signal stack on its first call.
  thread_local CrashReportStack crashStack;
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

namespace {
// With no sound card, probing the real drivers only prints noise: go straight to the silent one.
bool noSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
}
}  // namespace

bool AudioMixer::openDevice() {
  if (noSoundCard() && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("no sound: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // No sound card: the dummy driver keeps the callback running at real-time rate, silently.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
      log::info("no sound device: the game runs silent");
      return false;
    }
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::setEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void AudioMixer::update(Engine& engine) {
  std::map<const void*, Voice> next;
  engine.forEachActiveObject([&](GameObject& o) {
    for (auto* s : o.getComponents<AudioSource>()) {
      if (!s->isPlaying()) continue;
      const AudioClip* playing = clip(s->clip);
      if (!playing) continue;
      next[s] = {playing,
                 std::clamp(s->volume, 0.f, 1.f),
                 std::clamp(s->pitch, 0.f, 4.f),
                 s->loop,
                 s->plays(),
                 0.0};
    }
  });
  std::lock_guard lock(mutex_);
  // Keep each source's place in its clip; a one-shot that ran out stays out.
  for (auto& [key, v] : next) {
    auto old = voices_.find(key);
    if (old != voices_.end() && old->second.clip == v.clip && old->second.plays == v.plays) {
      v.position = old->second.position;
    }
  }
  voices_ = std::move(next);
}

void AudioMixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.f);
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  for (auto& [key, v] : voices_) {
    const auto size = static_cast<double>(v.clip->samples.size());
    if (size == 0 || v.pitch <= 0.f || v.volume <= 0.f) continue;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= size) {
        if (!v.loop) break;
        v.position = std::fmod(v.position, size);
      }
      const float s =
          v.clip->samples[static_cast<std::size_t>(v.position)] * (v.volume / kFullScale);
      out[2 * i] += s;
      out[2 * i + 1] += s;
      v.position += v.pitch;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

int AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

}  // namespace tr
