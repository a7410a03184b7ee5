// SPDX-License-Identifier: MIT
// The game's clips, synthesised: every one band-limited (nothing near the top of the band) and
// shaped by envelopes that start and end at silence, so none clicks.
#include "platform/audio/game_clips.h"

#include <cmath>
#include <vector>

#include "platform/audio/car_clips.h"
#include "platform/audio/dsp.h"
#include "platform/audio/music.h"
#include "platform/audio/synth_kit.h"
#include "platform/audio/world_clips.h"
#include "platform/audio_mixer.h"

namespace tr::audio {

namespace {

float sine(float hz, float t) {
  return std::sin(kTwoPi * hz * t);
}

// A struck body: a few modes ringing down, each at its own rate.
struct Mode {
  float hz, amplitude, decay;
};
float ring(const std::vector<Mode>& modes, float t, float length) {
  float v = 0.f;
  for (const Mode& m : modes)
    v += m.amplitude * sine(m.hz, t) * envelope(t, length, 0.001f, m.decay);
  return v;
}

// Noise through a low-pass, under an envelope.
void noiseBurst(SynthBuffer& b, float at, float length, float cutoffHz, float amplitude,
                float decay, std::uint32_t seed) {
  Noise noise(seed);
  Svf filter;
  filter.tune(cutoffHz, 0.7f, 44100.f);
  b.add(at, length, [&](float t) {
    filter.process(noise.next());
    return amplitude * filter.low() * envelope(t, length, 0.002f, decay);
  });
}

AudioClip crash() {
  SynthBuffer b(1.2f, false);
  // The thump of the bodies meeting, falling in pitch.
  float phase = 0.f;
  b.add(0.f, 0.5f, [&](float t) {
    phase += (45.f + 65.f * std::exp(-t / 0.05f)) / 44100.f;
    return 0.6f * std::sin(kTwoPi * phase) * envelope(t, 0.5f, 0.003f, 0.12f);
  });
  // Crumpling panels, and the debris after them.
  noiseBurst(b, 0.f, 0.8f, 2200.f, 1.4f, 0.25f, 11);
  const float grains[][2] = {{0.09f, 0.5f}, {0.17f, 0.35f}, {0.28f, 0.25f}, {0.41f, 0.18f}};
  std::uint32_t seed = 23;
  for (const auto& g : grains) noiseBurst(b, g[0], 0.2f, 3000.f, g[1], 0.04f, seed++);
  // Sheet metal ringing.
  const std::vector<Mode> metal{
      {380.f, 0.12f, 0.35f}, {925.f, 0.09f, 0.25f}, {1480.f, 0.06f, 0.2f}, {2210.f, 0.04f, 0.12f}};
  b.add(0.f, 1.2f, [&](float t) { return ring(metal, t, 1.2f); });
  b.saturate(3.f);
  return b.toClip(0.9f);
}

// A knock against a wall or a rail: a low thump under a short rattle.
AudioClip impact() {
  SynthBuffer b(0.4f, false);
  float phase = 0.f;
  b.add(0.f, 0.35f, [&](float t) {
    phase += (45.f + 40.f * std::exp(-t / 0.04f)) / 44100.f;
    return std::sin(kTwoPi * phase) * envelope(t, 0.35f, 0.002f, 0.07f);
  });
  noiseBurst(b, 0.f, 0.2f, 1800.f, 1.2f, 0.045f, 13);
  return b.toClip(0.8f);
}

AudioClip tap() {
  SynthBuffer b(0.08f, false);
  b.add(0.f, 0.08f, [](float t) {
    return (sine(1150.f, t) + 0.3f * sine(2300.f, t)) * envelope(t, 0.08f, 0.001f, 0.012f);
  });
  return b.toClip(0.5f);
}

// The engine's mechanical idle: the valve train's tick over a low hum, a whole second that loops.
AudioClip idleLayer() {
  SynthBuffer b(1.f, true);
  b.add(0.f, 1.f, [](float t) { return 0.5f * sine(50.f, t) + 0.25f * sine(100.f, t); });
  for (int i = 0; i < 24; ++i) {
    const float at = static_cast<float>(i) / 24.f;
    const float strength = 0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4.f;
    b.add(at, 0.02f, [strength](float t) {
      return strength * (sine(2600.f, t) + 0.6f * sine(3700.f, t)) *
             envelope(t, 0.02f, 0.0005f, 0.0015f, 0.002f);
    });
  }
  return b.toClip(0.12f);
}

// A plucked note: a few partials, the upper ones fading first.
float pluck(float hz, float t, float length) {
  return envelope(t, length, 0.004f, length * 0.45f, 0.02f) *
         (sine(hz, t) + 0.35f * sine(2.f * hz, t) * std::exp(-t / 0.15f) +
          0.12f * sine(3.f * hz, t) * std::exp(-t / 0.08f));
}

AudioClip gameOver() {
  SynthBuffer b(1.6f, false);
  const float notes[] = {523.f, 440.f, 349.f, 262.f};
  for (int i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.7f : 0.3f;
    b.add(0.3f * static_cast<float>(i), length,
          [&, i, length](float t) { return pluck(notes[i], t, length); });
  }
  return b.toClip(0.6f);
}

}  // namespace

std::vector<std::string> slowGameClips() {
  return {"MenuMusic",    "MusicMountain",    "MusicCity",      "MusicCountry",
          "AmbienceCity", "AmbienceMountain", "AmbienceCountry"};
}

std::vector<std::string> menuClips() {
  return {"MenuMusic"};
}

void registerGameClips(AudioMixer& mixer) {
  mixer.addClip("CrashTraffic", std::function<AudioClip()>(crash));
  mixer.addClip("Impact", std::function<AudioClip()>(impact));
  mixer.addClip("simple-tap", std::function<AudioClip()>(tap));
  mixer.addClip("IdleLoop", std::function<AudioClip()>(idleLayer));
  mixer.addClip("GameOver", std::function<AudioClip()>(gameOver));
  registerCarClips(mixer);
  registerWorldClips(mixer);
  registerMusic(mixer);
}

}  // namespace tr::audio
