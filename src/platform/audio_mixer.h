#pragma once
// Sound output: clips synthesised at start-up, registered by name, and a mixer that plays the
// scene's audio sources through SDL's audio device. With no device the output is silent and
// nothing fails; the mixer can also be pulled directly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tr {

class Engine;

// Mono at the mixer's rate, 16-bit (full scale 32767): half the memory of floats, and more
// than the ear can tell from them.
struct AudioClip {
  std::vector<std::int16_t> samples;
};

class AudioMixer {
 public:
  static constexpr int kRate = 44100;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The game's clips: "CrashTraffic", "simple-tap", "EngineLoop", "IdleLoop", "GameOver",
  // "GameMusic", "MenuMusic". Each is synthesised when first played: the menus never hold the
  // engine's loops, and the launch does not wait for them.
  void registerGameClips();
  void addClip(const std::string& name, AudioClip clip);
  // A clip made by `make` when first played.
  void addClip(const std::string& name, std::function<AudioClip()> make);
  bool hasClip(const std::string& name) const;

  // Opens the output device (false, and silent, when there is none).
  bool openDevice();
  bool deviceOpen() const { return device_ != 0; }
  void setEnabled(bool enabled);

  // Once a frame on the main thread: takes what every active audio source is playing.
  void update(Engine& engine);
  // Mixes `frames` stereo frames into `out` (the device callback calls this too).
  void mix(float* out, int frames);
  int voiceCount() const;

 private:
  struct Voice {
    const AudioClip* clip;
    float volume;
    float pitch;
    bool loop;
    int plays;  // the source's play count: a new play() starts the clip again
    double position;
  };
  // The clip by that name, made now if it was only a recipe (main thread).
  const AudioClip* clip(const std::string& name);
  std::map<std::string, AudioClip> clips_;
  std::map<std::string, std::function<AudioClip()>> recipes_;
  mutable std::mutex mutex_;
  std::map<const void*, Voice> voices_;  // by audio source
  unsigned device_ = 0;
  bool enabled_ = true;
};

}  // namespace tr
