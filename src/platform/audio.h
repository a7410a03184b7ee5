// SPDX-License-Identifier: MIT
#pragma once
// Audio sources: a clip by name with volume, pitch and loop, on a bus (effects or music), heard
// plainly or from a place in the world; the engine sound, synthesised from the engine's revs and
// load; the listener the world is heard from. The mixer that turns them into sound reads this
// model; with no mixer (headless) sources keep their state and are silent.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace tr {

enum class AudioBus { Effects, Music };

// How a sound placed in the world is heard: full volume up to `minDistance`, fading with the
// distance to nothing at `maxDistance`, panned by its side of the listener and shifted in pitch
// as it approaches or leaves.
struct SoundPlace {
  bool spatial = false;
  float minDistance = 5.f;
  float maxDistance = 180.f;
};

class AudioSource : public WithSurface<AudioSource> {
 public:
  static constexpr const char* kType = "AudioSource";

  AudioSource();

  std::string clip;  // a clip name the game registered ("CrashTraffic", "simple-tap", ...)
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool playOnAwake = false;
  AudioBus bus = AudioBus::Effects;
  bool ducksMusic = false;  // an important sound: the music steps back while it plays
  SoundPlace place;

  void play();
  void stop();
  bool isPlaying() const { return playing_ && isActiveAndEnabled(); }
  void setPlaying(bool on) { on ? play() : stop(); }
  // Times play() was called: lets headless tests see a one-shot sound.
  int plays() const { return plays_; }
  // Unique for the process: the mixer keeps each source's place in its clip by it.
  std::uint64_t id() const { return id_; }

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
  std::uint64_t id_;
};

// What makes one engine sound like itself. Orders are of the engine's cycle (two turns of the
// crank): a four-stroke engine's cylinders each fire once a cycle, so the firing order is the
// cylinder count, and uneven firing puts energy in the orders between.
struct EngineCharacter {
  int cylinders = 4;
  float unevenness = 0.15f;  // 0 … 1: weight of the orders between firings (a V8's burble)
  float exhaustHz = 180.f;   // the exhaust's main resonance
  float intakeHz = 1100.f;   // the intake's roar, heard under load
  float brightness = 0.5f;   // 0 … 1: how slowly the upper harmonics fall away
  float rumble = 0.3f;       // 0 … 1: weight of the lowest orders
  float turbo = 0.f;         // 0 … 1: a turbocharger's whistle and the blow-off on a lift
  float whine = 0.f;         // 0 … 1: a supercharger's or straight-cut gears' whine
  float roughness = 0.3f;    // 0 … 1: how unsteady the idle is
  float loudness = 1.f;

  static void describe(auto& v) {
    v.field("cylinders", &EngineCharacter::cylinders);
    v.field("unevenness", &EngineCharacter::unevenness);
    v.field("exhaustHz", &EngineCharacter::exhaustHz);
    v.field("intakeHz", &EngineCharacter::intakeHz);
    v.field("brightness", &EngineCharacter::brightness);
    v.field("rumble", &EngineCharacter::rumble);
    v.field("turbo", &EngineCharacter::turbo);
    v.field("whine", &EngineCharacter::whine);
    v.field("roughness", &EngineCharacter::roughness);
    v.field("loudness", &EngineCharacter::loudness);
  }
};

// An engine heard from its revs and load, synthesised while it plays (no clip): the pitch follows
// `rpm`, the load brightens and loudens it, a change of `gear` dips it, and revs held at
// `limiterRpm` under load bounce off the limiter.
class EngineSound : public WithSurface<EngineSound> {
 public:
  static constexpr const char* kType = "EngineSound";

  EngineSound();

  EngineCharacter character;
  float rpm = 900.f;
  float idleRpm = 900.f;
  float limiterRpm = 6500.f;
  float load = 0.f;  // 0 … 1: the throttle
  int gear = 1;
  float volume = 1.f;
  bool running = false;
  SoundPlace place;

  bool isPlaying() const { return running && isActiveAndEnabled(); }
  std::uint64_t id() const { return id_; }
  static void describe(auto& s) {
    s.field("rpm", &EngineSound::rpm);
    s.field("load", &EngineSound::load);
    s.field("gear", &EngineSound::gear);
    s.field("volume", &EngineSound::volume);
    s.field("running", &EngineSound::running);
    s.property("isPlaying", &EngineSound::isPlaying);
  }

 private:
  std::uint64_t id_;
};

// The ear: placed sounds are heard from the first active listener (on the camera). With none,
// they are heard as plain sounds.
class AudioListener : public WithSurface<AudioListener> {
 public:
  static constexpr const char* kType = "AudioListener";
  static void describe(auto&) {}
};

}  // namespace tr
