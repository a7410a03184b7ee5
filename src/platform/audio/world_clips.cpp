// SPDX-License-Identifier: MIT
// The world's clips: the bus's horn, the falling tree, the rolling stone, and each place's
// ambience (the mountain's wind and birds, the city's hum and distant traffic, the country's
// fields and water).
#include "platform/audio/world_clips.h"

#include <cmath>
#include <functional>

#include "platform/audio/dsp.h"
#include "platform/audio/synth_kit.h"
#include "platform/audio_mixer.h"

namespace tr::audio {

namespace {

// Builds each clip from enveloped tones and filtered noise, and hands the mixer functions rather
// than finished clips, so registering costs no synthesis. The builders share no changing state,
// which lets the mixer run them on a background thread. Inside a builder, noise, filters and
// running phases advance by one sample per call, so they rely on the buffer asking for samples
// once each and in order. The ambiences lay down a continuous bed first and then scatter short
// sounds over it.
constexpr float kRate = 44100.f;

// A slow random swell in 0 … 1.
class Swell {
 public:
  Swell(float hz, std::uint32_t seed) : wander_(hz, seed) {}
  float next() { return 0.5f + 0.5f * wander_.next(); }

 private:
  Wander wander_;
};

// A tone of a few harmonics, each kept under `topHz`.
float harmonics(float hz, float t, int count, float fall, float topHz = 5000.f) {
  float v = 0.f;
  // The limit is strict: at 1000 Hz only four harmonics sound, as the fifth would be at 5000.
  for (int k = 1; k <= count && hz * float(k) < topHz; ++k) {
    v += std::pow(float(k), -fall) * std::sin(kTwoPi * hz * float(k) * t);
  }
  return v;
}

AudioClip busHorn() {
  SynthBuffer b(1.3f, false);
  // Two blasts with a gap of 0.15 s; the second ends at 1.05 s, and the rest of the buffer stays
  // silent.
  for (float at : {0.f, 0.6f}) {
    b.add(at, 0.45f, [](float t) {
      const float env = envelope(t, 0.45f, 0.02f, 4.f, 0.05f);
      return env * (harmonics(311.f, t, 12, 0.9f) + harmonics(370.f, t, 12, 0.9f));
    });
  }
  return b.toClip(0.8f);
}

AudioClip treeCreak() {
  SynthBuffer b(2.5f, false);
  // Wood giving way: a rough, slowly falling groan over the rustle of the crown.
  float phase = 0.f;
  Noise n(201);
  Colour leaves(3500.f, 0.8f, true, 202);
  b.add(0.f, 2.5f, [&](float t) {
    // The pitch slides from 150 to 110 Hz with a little jitter, so the phase is summed sample by
    // sample; the jitter has no formula in t to work it out from.
    phase += (150.f - 40.f * t / 2.5f) * (1.f + 0.02f * n.next()) / kRate;
    const float groan = 0.f + std::sin(kTwoPi * phase) + 0.5f * std::sin(2.f * kTwoPi * phase) +
                        0.25f * std::sin(3.f * kTwoPi * phase);
    const float pulses = 0.6f + 0.4f * std::sin(kTwoPi * 7.f * t);
    // The rustle is multiplied by t: it starts from nothing and swells as the groan goes on, until
    // the envelope closes both.
    return envelope(t, 2.5f, 0.2f, 3.f, 0.3f) * (0.5f * groan * pulses + 0.4f * leaves.next() * t);
  });
  return b.toClip(0.7f);
}

AudioClip treeCrash() {
  SynthBuffer b(2.f, false);
  float phase = 0.f;
  b.add(0.f, 0.8f, [&](float t) {
    // A thump falling from 95 Hz towards 35 Hz, most of the drop within the first tenth of a
    // second.
    phase += (35.f + 60.f * std::exp(-t / 0.06f)) / kRate;
    return std::sin(kTwoPi * phase) * envelope(t, 0.8f, 0.004f, 0.2f);
  });
  Colour crack(1800.f, 1.f, true, 211), crown(3000.f, 0.7f, true, 212),
      body(600.f, 0.7f, false, 213);
  b.add(0.f, 0.1f, [&](float t) { return 1.2f * crack.next() * envelope(t, 0.1f, 0.001f, 0.02f); });
  b.add(0.f, 1.8f, [&](float t) {
    return (0.8f * crown.next() + 0.8f * body.next()) * envelope(t, 1.8f, 0.01f, 0.4f, 0.3f);
  });
  return b.toClip(0.9f);
}

AudioClip stoneRoll() {
  SynthBuffer b(2.f, true);
  Colour rumble(150.f, 0.7f, false, 221), grind(700.f, 1.2f, true, 222);
  Swell tumble(3.f, 223);
  // Noise has no natural loop point, so it goes in as a stream whose ends are crossfaded.
  b.addContinuous([&](float) {
    // The swell is in 0 … 1 already; this lifts it to 0.5 … 1, so the roll surges but never stops.
    const float s = 0.5f + 0.5f * tumble.next();
    return s * (rumble.next() + 0.4f * grind.next());
  });
  return b.toClip(0.6f);
}

// A bird's call: a few quick chirps sweeping up and down.
void bird(SynthBuffer& b, float at, float hz, int chirps, std::uint32_t seed) {
  Noise n(seed);
  for (int i = 0; i < chirps; ++i) {
    const float f0 = hz * (0.9f + 0.2f * std::fabs(n.next()));
    const float sweep = 0.35f * n.next();
    // Chirps start 0.12 s apart and last 0.08 s, leaving 0.04 s of silence between them. The sign
    // of `sweep` decides whether one rises or falls.
    b.add(at + 0.12f * float(i), 0.08f, [=](float t) {
      const float f = f0 * (1.f + sweep * t / 0.08f);
      return std::sin(kTwoPi * f * t) * envelope(t, 0.08f, 0.01f, 0.04f, 0.02f);
    });
  }
}

AudioClip mountain() {
  SynthBuffer b(12.f, true);
  Colour high(700.f, 0.7f, true, 231), low(180.f, 0.7f, false, 232);
  Swell gusts(0.15f, 233);
  b.addContinuous([&](float) {
    // Kept between 0.3 and 1, so the wind drops between gusts without dying.
    const float g = 0.3f + 0.7f * gusts.next();
    return g * (high.next() + 0.8f * low.next());
  });
  const float calls[][2] = {{1.3f, 3200.f}, {4.1f, 4100.f}, {7.4f, 2900.f}, {10.2f, 3600.f}};
  std::uint32_t seed = 240;
  for (const auto& c : calls) {
    // The seed also sets the length of the call: 240 to 243 give 3, 4, 5 and 3 chirps.
    bird(b, c[0], c[1], 3 + static_cast<int>(seed % 3), seed);
    ++seed;
  }
  // Scaled by the loudest sample of the whole mix: making one layer louder can turn the others
  // down.
  return b.toClip(0.35f);
}

AudioClip city() {
  SynthBuffer b(12.f, true);
  Colour hum(220.f, 0.7f, false, 251), far(900.f, 0.8f, true, 252);
  Swell swells(0.3f, 253);
  b.addContinuous([&](float t) {
    // 50 and 100 Hz fit whole cycles into 12 s, so the hum is in phase with itself across the
    // loop's crossfade. Another length or pitch could make it dip there.
    const float mains = 0.15f * std::sin(kTwoPi * 50.f * t) + 0.08f * std::sin(kTwoPi * 100.f * t);
    return hum.next() + mains + 0.6f * swells.next() * far.next();
  });
  // Far off, a car passes and someone sounds a horn.
  for (float at : {2.f, 6.5f, 9.f}) {
    // The start time makes the seed (20, 65, 90), so each car has its own noise.
    Colour pass(500.f, 0.9f, true, static_cast<std::uint32_t>(at * 10.f));
    b.add(at, 2.5f, [pass](float t) mutable {
      // Squared, this rises from nothing to full at 1.25 s and returns to nothing, with no click
      // at either end.
      const float s = std::sin(3.14159265f * t / 2.5f);
      return 0.8f * s * s * pass.next();
    });
  }
  b.add(4.3f, 0.35f, [](float t) {
    return 0.15f * envelope(t, 0.35f, 0.02f, 2.f, 0.05f) * harmonics(415.f, t, 8, 1.f);
  });
  return b.toClip(0.35f);
}

AudioClip country() {
  SynthBuffer b(12.f, true);
  Colour breeze(2500.f, 0.6f, true, 261), low(300.f, 0.7f, false, 262);
  Swell gusts(0.2f, 263);
  b.addContinuous([&](float) {
    return (0.5f + 0.5f * gusts.next()) * (0.5f * breeze.next() + 0.6f * low.next());
  });
  // A stream: many small bubbles.
  Noise n(264);
  for (int i = 0; i < 360; ++i) {
    // Spread at random over the whole loop, about 30 a second; a bubble at the very end wraps into
    // the start.
    const float at = 12.f * (0.5f + 0.5f * n.next());
    const float f0 = 350.f + 500.f * std::fabs(n.next());
    const float a = 0.05f + 0.05f * std::fabs(n.next());
    b.add(at, 0.04f, [=](float t) {
      // The squared term makes the pitch climb by 8000 Hz a second, which is 320 Hz over a
      // bubble's 0.04 s.
      return a * std::sin(kTwoPi * (f0 * t + 4000.f * t * t)) * envelope(t, 0.04f, 0.002f, 0.012f);
    });
  }
  const float calls[][2] = {{2.2f, 2600.f}, {8.3f, 3300.f}};
  std::uint32_t seed = 270;
  for (const auto& c : calls) {
    bird(b, c[0], c[1], 4, seed);
    ++seed;
  }
  return b.toClip(0.35f);
}

}  // namespace

void registerWorldClips(AudioMixer& mixer) {
  const std::pair<const char*, AudioClip (*)()> clips[] = {
      {"BusHorn", busHorn},         {"TreeCreak", treeCreak},       {"TreeCrash", treeCrash},
      {"StoneRoll", stoneRoll},     {"AmbienceMountain", mountain}, {"AmbienceCity", city},
      {"AmbienceCountry", country},
  };
  // These names are what an audio source's `clip` is looked up by. Registering again replaces a
  // waiting recipe, but a clip already made under that name is still the one found.
  for (const auto& [name, make] : clips) mixer.addClip(name, std::function<AudioClip()>(make));
}

}  // namespace tr::audio
