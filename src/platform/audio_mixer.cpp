// SPDX-License-Identifier: MIT
#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/audio/game_clips.h"
#include "platform/audio/mix_renderer.h"
#include "platform/crash_reporter.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/log.h"

namespace tr {

namespace {
// Faster than this between two frames, a sound was moved, not driven: no Doppler from it.
constexpr float kTeleportSpeed = 90.f;

void callback(void* self, Uint8* stream, int bytes) {
  // SDL starts the callback's thread: it takes the crash reporter's signal stack on its first call.
  thread_local CrashReportStack crashStack;
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

// With no sound card, probing the real drivers only prints noise: go straight to the silent one.
bool noSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
}
}  // namespace

struct AudioMixer::Bakery {
  std::mutex mutex;
  std::vector<std::pair<std::string, AudioClip>> done;
  bool stop = false;
};

AudioMixer::AudioMixer() : renderer_(std::make_unique<audio::MixRenderer>(kRate)) {}

AudioMixer::~AudioMixer() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (bakery_) {
    std::lock_guard lock(bakery_->mutex);
    bakery_->stop = true;
  }
}

void AudioMixer::bakeGameClipsAhead() {
  bakeAhead(audio::slowGameClips());
}

void AudioMixer::bakeAhead(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::function<AudioClip()>>> work;
  for (const std::string& name : names) {
    auto it = recipes_.find(name);
    if (it == recipes_.end()) continue;
    work.emplace_back(name, std::move(it->second));
    recipes_.erase(it);
    baking_.insert(name);
  }
  if (work.empty()) return;
  if (!bakery_) bakery_ = std::make_shared<Bakery>();
  startThread([bakery = bakery_, work = std::move(work)] {
    for (const auto& [name, make] : work) {
      AudioClip clip = make();
      std::lock_guard lock(bakery->mutex);
      if (bakery->stop) return;
      bakery->done.emplace_back(name, std::move(clip));
    }
  }).detach();
}

void AudioMixer::bakeMenuClipsAhead() {
  bakeAhead(audio::menuClips());
}

void AudioMixer::bakeAheadOnLoads(Engine& engine) {
  for (const Scene* scene : engine.scenes().loadedScenes()) bakeAheadFor(*scene);
  engine.scenes().addLoadListener([this](const Scene& scene) { bakeAheadFor(scene); });
}

void AudioMixer::bakeAheadFor(const Scene& scene) {
  static const std::vector<std::string> slow = audio::slowGameClips();
  std::vector<std::string> named;
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    for (const AudioSource* s : o.getComponents<AudioSource>()) {
      if (std::find(slow.begin(), slow.end(), s->clip) != slow.end()) named.push_back(s->clip);
    }
    for (const GameObject* child : o.children()) walk(*child);
  };
  for (const GameObject* root : scene.roots()) walk(*root);
  bakeAhead(named);  // what is baked or baking already is left as it is
}

void AudioMixer::takeBaked() {
  if (!bakery_) return;
  std::lock_guard lock(bakery_->mutex);
  for (auto& [name, clip] : bakery_->done) {
    clips_[name] = &store_.emplace_back(std::move(clip));
    baking_.erase(name);
  }
  bakery_->done.clear();
}

void AudioMixer::registerGameClips() {
  audio::registerGameClips(*this);
}

void AudioMixer::addClip(const std::string& name, AudioClip clip) {
  // A clip replaced stays in the store: a voice may still be reading it.
  recipes_.erase(name);
  clips_[name] = &store_.emplace_back(std::move(clip));
}

void AudioMixer::addClip(const std::string& name, std::function<AudioClip()> make) {
  recipes_[name] = std::move(make);
}

bool AudioMixer::hasClip(const std::string& name) const {
  return clips_.count(name) > 0 || recipes_.count(name) > 0 || baking_.count(name) > 0;
}

const AudioClip* AudioMixer::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto recipe = recipes_.find(name);
  if (recipe == recipes_.end()) return nullptr;
  const AudioClip* made = &store_.emplace_back(recipe->second());
  recipes_.erase(recipe);
  return clips_[name] = made;
}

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
  want.samples = kDeviceFrames;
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
  staged_.enabled = enabled;
}

void AudioMixer::setVolumes(float master, float music, float effects) {
  // Heard on a square law: each step of a slider sounds about as big as the last.
  auto unit = [](float v) {
    const float level = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
    return level * level;
  };
  staged_.master = unit(master);
  staged_.music = unit(music);
  staged_.effects = unit(effects);
}

Vec3 AudioMixer::track(std::uint64_t id, Vec3 position, float dt, Vec3* velocity) {
  auto [it, fresh] = tracked_.try_emplace(id);
  Tracked& t = it->second;
  if (!fresh && dt > 1e-4f) {
    const Vec3 measured = (position - t.position) / dt;
    // Smoothed over a few frames: the pitch glides instead of following every frame's jitter.
    t.velocity =
        glm::length(measured) > kTeleportSpeed ? Vec3(0.f) : glm::mix(t.velocity, measured, 0.4f);
  }
  t.position = position;
  t.frame = frame_;
  *velocity = t.velocity;
  return position;
}

audio::Heard AudioMixer::hearing(std::uint64_t id, const GameObject& o, const SoundPlace& place,
                                 float dt) {
  if (!place.spatial || !hasEar_) return {};
  Vec3 velocity;
  const Vec3 at = track(id, o.transform().position(), dt, &velocity);
  return audio::hear(ear_, at, velocity, place);
}

void AudioMixer::stage(const audio::VoiceParams& v) {
  // A sound too far away or turned down to nothing takes no voice.
  auto loudness = [](const audio::VoiceParams& p) { return std::max(p.left, p.right); };
  if (loudness(v) < 1e-4f) return;
  auto* first = staged_.voices.data();
  auto* end = first + staged_.count;
  // Engines cost the most: only the loudest few are synthesised.
  const bool engine = !v.clip;
  const long engines = std::count_if(first, end, [](const auto& p) { return !p.clip; });
  if (!(engine && engines >= kMaxEngines) && staged_.count < audio::MixSnapshot::kMaxVoices) {
    *end = v;
    ++staged_.count;
    return;
  }
  // Full: the quietest of its kind (or of all) gives way to a louder one.
  audio::VoiceParams* quietest = nullptr;
  for (auto* p = first; p != end; ++p) {
    if (engine && engines >= kMaxEngines && p->clip) continue;
    if (!quietest || loudness(*p) < loudness(*quietest)) quietest = p;
  }
  if (quietest && loudness(*quietest) < loudness(v)) *quietest = v;
}

void AudioMixer::update(Engine& engine) {
  ++frame_;
  takeBaked();
  const double now = engine.time().time;
  const float dt = static_cast<float>(now - lastTime_);
  lastTime_ = now;
  // Which objects hear and sound changes only with the tree: it is not walked every frame.
  const Sounding& sounding = sounding_.get(engine, [&engine] {
    Sounding found;
    engine.forEachActiveObject([&](GameObject& o) {
      if (!found.ear && o.getComponent<AudioListener>()) found.ear = &o;
      auto sources = o.getComponents<AudioSource>();
      auto engines = o.getComponents<EngineSound>();
      if (sources.empty() && engines.empty()) return;
      found.objects.push_back({&o, std::move(sources), std::move(engines)});
    });
    return found;
  });
  hasEar_ = sounding.ear != nullptr;
  if (GameObject* o = sounding.ear) {
    Vec3 velocity;
    ear_.position = track(0, o->transform().position(), dt, &velocity);
    ear_.velocity = velocity;
    ear_.right = o->transform().right();
  }

  staged_.count = 0;
  for (const Sounding::Object& sounds : sounding.objects) {
    const GameObject& o = *sounds.object;
    for (AudioSource* s : sounds.sources) {
      if (!s->isPlaying()) continue;
      const AudioClip* playing = clip(s->clip);
      if (!playing) continue;
      const audio::Heard h = hearing(s->id(), o, s->place, dt);
      const float volume = std::clamp(std::isfinite(s->volume) ? s->volume : 0.f, 0.f, 1.f);
      audio::VoiceParams v;
      v.id = s->id();
      v.clip = playing;
      v.plays = s->plays();
      v.loop = s->loop;
      v.ducks = s->ducksMusic;
      v.bus = s->bus;
      v.left = volume * h.left;
      v.right = volume * h.right;
      v.pitch = std::clamp(std::isfinite(s->pitch) ? s->pitch : 1.f, 0.f, 4.f) * h.pitch;
      v.cutoffHz = h.cutoffHz;
      stage(v);
    }
    for (EngineSound* e : sounds.engines) {
      if (!e->isPlaying()) continue;
      const audio::Heard h = hearing(e->id(), o, e->place, dt);
      const float volume = std::clamp(std::isfinite(e->volume) ? e->volume : 0.f, 0.f, 1.f);
      audio::VoiceParams v;
      v.id = e->id();
      v.left = volume * h.left;
      v.right = volume * h.right;
      v.cutoffHz = h.cutoffHz;
      auto finite = [](float x, float fallback) { return std::isfinite(x) ? x : fallback; };
      v.engine.character = e->character;
      // The Doppler shift moves the whole engine, its idle and limiter with it.
      v.engine.idleRpm = finite(e->idleRpm, 900.f) * h.pitch;
      v.engine.limiterRpm = finite(e->limiterRpm, 6500.f) * h.pitch;
      v.engine.rpm = finite(e->rpm, e->idleRpm) * h.pitch;
      v.engine.load = finite(e->load, 0.f);
      v.engine.gear = e->gear;
      // Heard from afar, through the air's low-pass, the upper orders are not missed.
      v.engine.maxOrders = e->place.spatial ? 32 : audio::EngineVoice::kMaxOrders;
      stage(v);
    }
  }
  std::erase_if(tracked_, [&](const auto& t) { return t.second.frame != frame_; });
  ++staged_.serial;
  std::lock_guard lock(mutex_);
  shared_ = staged_;
}

void AudioMixer::mix(float* out, int frames) {
  {
    std::unique_lock lock(mutex_, std::try_to_lock);
    // Taken while the main thread hands over a new one: this buffer plays the last snapshot.
    if (lock.owns_lock() && shared_.serial != taken_) {
      renderer_->setSnapshot(shared_);
      taken_ = shared_.serial;
    }
  }
  renderer_->render(out, frames);
}

int AudioMixer::voiceCount() const {
  return staged_.count;
}

}  // namespace tr
