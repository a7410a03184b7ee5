// SPDX-License-Identifier: MIT
#pragma once
// Sound output: clips synthesised by the game, registered by name, and a mixer that plays the
// scene's audio sources and engine sounds through SDL's audio device. Once a frame the main
// thread hands the audio thread a snapshot of what sounds where; the audio thread renders it
// through the effects and music buses and a limited master bus. With no device the output is
// silent and nothing fails; the mixer can also be pulled directly.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/snapshot.h"
#include "platform/audio/spatial.h"
#include "platform/engine/live_memo.h"

namespace tr {

class AudioSource;
class Engine;
class EngineSound;
class GameObject;
class Scene;
namespace audio {
class MixRenderer;
}

class AudioMixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kDeviceFrames = 512;  // the device's buffer: 11.6 ms
  static constexpr int kMaxEngines = 10;     // engine voices synthesised at once

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The game's clips (see game_clips.cpp). Each is synthesised when first played: the menus
  // never hold the engine's loops, and the launch does not wait for them.
  void registerGameClips();
  void addClip(const std::string& name, AudioClip clip);
  // A clip made by `make` when first played.
  void addClip(const std::string& name, std::function<AudioClip()> make);
  bool hasClip(const std::string& name) const;
  // Makes these clips' recipes on a thread of their own, ahead of their first play (the music
  // and the ambiences take a while to synthesise). Until one is made, a source playing it is
  // silent, and fades in when it arrives.
  void bakeAhead(const std::vector<std::string>& names);
  void bakeGameClipsAhead();  // the game's music and ambiences, all of them
  // The menus' music, from the launch on: it is wanted first and takes longest.
  void bakeMenuClipsAhead();
  // The game's music and ambiences that the sources of each scene loaded from now on name (and
  // of those loaded already), made ahead as the scene loads: the menus hold the menus' music
  // alone, not every level's (8 MiB), and a level makes its own while its start panel shows.
  void bakeAheadOnLoads(Engine& engine);
  void bakeAheadFor(const Scene& scene);

  // Opens the output device (false, and silent, when there is none).
  bool openDevice();
  bool deviceOpen() const { return device_ != 0; }
  void setEnabled(bool enabled);
  // The player's master, music and effects volumes, each 0 … 1.
  void setVolumes(float master, float music, float effects);

  // Once a frame on the main thread: takes what every active source is playing, and where.
  void update(Engine& engine);
  // Mixes `frames` stereo frames into `out` (the device callback calls this too).
  void mix(float* out, int frames);
  int voiceCount() const;  // voices in the last update

 private:
  struct Tracked {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    std::uint64_t frame = 0;
  };
  // The clip by that name, made now if it was only a recipe (main thread).
  const AudioClip* clip(const std::string& name);
  // Where a placed sound is and how fast it moves, from its last frames.
  Vec3 track(std::uint64_t id, Vec3 position, float dt, Vec3* velocity);
  void stage(const audio::VoiceParams& v);
  void takeBaked();
  audio::Heard hearing(std::uint64_t id, const class GameObject& o, const SoundPlace& place,
                       float dt);

  std::deque<AudioClip> store_;  // never shrinks: voices hold pointers into it
  std::map<std::string, const AudioClip*> clips_;
  std::map<std::string, std::function<AudioClip()>> recipes_;
  struct Bakery;
  std::set<std::string> baking_;
  std::shared_ptr<Bakery> bakery_;  // shared with its thread, which may outlive the mixer

  // Main thread.
  std::unordered_map<std::uint64_t, Tracked> tracked_;
  std::uint64_t frame_ = 0;
  double lastTime_ = 0.0;
  bool hasEar_ = false;
  // The object that hears (the first with a listener) and the ones that sound, in scene order.
  struct Sounding {
    struct Object {
      GameObject* object;
      std::vector<AudioSource*> sources;
      std::vector<EngineSound*> engines;
    };
    GameObject* ear = nullptr;
    std::vector<Object> objects;
  };
  LiveMemo<Sounding> sounding_;
  audio::Ear ear_;
  audio::MixSnapshot staged_;

  // Shared with the audio thread.
  mutable std::mutex mutex_;
  audio::MixSnapshot shared_;

  // Audio thread.
  std::unique_ptr<audio::MixRenderer> renderer_;
  std::uint64_t taken_ = 0;
  unsigned device_ = 0;
};

}  // namespace tr
