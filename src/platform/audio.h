#pragma once
// Audio sources: a clip by name with volume, pitch and loop. The mixer that turns them into sound
// reads this model; with no mixer (headless) sources keep their state and are silent.
#include <string>

#include "platform/engine/component.h"

namespace tr {

class AudioSource : public WithSurface<AudioSource> {
 public:
  static constexpr const char* kType = "AudioSource";

  std::string clip;  // a clip name the game registered ("CrashTraffic", "simple-tap", ...)
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void stop();
  bool isPlaying() const { return playing_ && isActiveAndEnabled(); }
  void setPlaying(bool on) { on ? play() : stop(); }
  // Times play() was called: lets headless tests see a one-shot sound.
  int plays() const { return plays_; }

  void start() override;
  void onDisable() override { playing_ = false; }
  static void describe(auto& s) {
    s.field("clip", &AudioSource::clip);
    s.field("volume", &AudioSource::volume);
    s.field("pitch", &AudioSource::pitch);
    s.field("loop", &AudioSource::loop);
    s.property("isPlaying", &AudioSource::isPlaying, &AudioSource::setPlaying);
    s.op("Play", &AudioSource::play);
    s.op("Stop", &AudioSource::stop);
  }

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace tr
