// SPDX-License-Identifier: MIT
// The car's clips beyond its engine: tyres on each surface, the wind, the brakes, what it hits
// and the water it falls into. Noise beds are rendered as one continuous stream whose end is
// crossfaded into its start, so the loops join without a seam.
#include "platform/audio/car_clips.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/audio/dsp.h"
#include "platform/audio/synth_kit.h"
#include "platform/audio_mixer.h"

namespace tr::audio {

namespace {

// Builds the car's sounds from sines and seeded noise. A builder lays its parts into a SynthBuffer
// and turns it into a clip with toClip; registerCarClips pairs the builders with names and hands
// them to the mixer. Fixed seeds keep the random parts the same from run to run. Tones whose pitch
// moves add up their phase in turns, hz / kRate a sample, so the buffer has to call their
// functions once per sample, in order, at this rate.
constexpr float kRate = 44100.f;

float sine(float hz, float t) {
  return std::sin(kTwoPi * hz * t);
}

// A short struck sound: the modes of a body ringing down.
struct Mode {
  float hz, amplitude, decay;
};
// The modes are held by reference, and callers pass them as temporaries, so the buffer has to run
// the function before add returns; one kept for later would read a list that is gone.
void strike(SynthBuffer& b, float at, float length, const std::vector<Mode>& modes) {
  b.add(at, length, [&modes, length](float t) {
    float v = 0.f;
    for (const Mode& m : modes)
      v += m.amplitude * sine(m.hz, t) * envelope(t, length, 0.0008f, m.decay);
    return v;
  });
}

// A thump falling in pitch, from `fromHz` to `toHz`.
void thump(SynthBuffer& b, float at, float amplitude, float fromHz, float toHz, float decay) {
  float phase = 0.f;
  const float length = decay * 5.f;
  b.add(at, length, [=](float t) mutable {
    // The pitch is summed into a phase, since sin(hz * t) with a moving hz would sweep wrongly. It
    // closes on `toHz` with a time constant of 0.4 decays: bump's 85 to 55 Hz with decay 0.05 is
    // near 66 Hz after 0.02 s.
    phase += (toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.4f))) / kRate;
    return amplitude * std::sin(kTwoPi * phase) * envelope(t, length, 0.002f, decay);
  });
}

// A burst of coloured noise under an envelope.
void burst(SynthBuffer& b, float at, float length, float hz, float q, bool band, float amplitude,
           float decay, std::uint32_t seed) {
  Colour c(hz, q, band, seed);
  b.add(at, length, [=](float t) mutable {
    return amplitude * c.next() * envelope(t, length, 0.0015f, decay);
  });
}

// Grains: many tiny ticks at random moments (gravel, debris), `perSecond` of them; `thinning`
// ones grow quieter to nothing towards `to`, so they die away rather than stop.
void grains(SynthBuffer& b, float from, float to, float perSecond, float hz, float amplitude,
            std::uint32_t seed, bool thinning = false) {
  // Each grain takes three draws from this one generator, for moment, loudness and pitch, so
  // adding or dropping a draw changes the grains after it.
  Noise n(seed);
  const int count = static_cast<int>((to - from) * perSecond);
  for (int i = 0; i < count; ++i) {
    const float at = from + (to - from) * (0.5f + 0.5f * n.next());
    const float left = thinning ? 1.f - (at - from) / (to - from) : 1.f;
    const float a = amplitude * (0.3f + 0.7f * std::fabs(n.next())) * left * left;
    const float f = hz * (0.7f + 0.6f * std::fabs(n.next()));
    b.add(at, 0.006f,
          [=](float t) { return a * sine(f, t) * envelope(t, 0.006f, 0.0003f, 0.0012f, 0.001f); });
  }
}

// Bits of glass and trim landing after a crash: bright pings at random, thinning out.
void debris(SynthBuffer& b, float from, float to, int count, float amplitude, std::uint32_t seed) {
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    // Squaring this share crowds the start: on average half the pings fall in the first quarter of
    // the span. A late ping is also quieter, down to 0.4 of its level at the end.
    const float share = 0.5f + 0.5f * n.next();
    const float at = from + (to - from) * share * share;  // most fall early
    const float f = 2600.f + 3000.f * std::fabs(n.next());
    const float a = amplitude * (0.4f + 0.6f * std::fabs(n.next())) * (1.f - 0.6f * share);
    b.add(at, 0.06f, [=](float t) {
      return a * (sine(f, t) + 0.4f * sine(1.53f * f, t)) * envelope(t, 0.06f, 0.0004f, 0.012f);
    });
  }
}

AudioClip tyreSqueal() {
  SynthBuffer b(2.f, true);
  Wander pitch(1.5f, 3), flutter(14.f, 5);
  Colour hiss(1800.f, 1.2f, true, 9);
  float phase = 0.f;
  b.addContinuous([&](float) {
    phase += 1050.f * (1.f + 0.08f * pitch.next()) / kRate;
    phase -= std::floor(phase);
    const float tone = std::sin(kTwoPi * phase) + 0.35f * std::sin(kTwoPi * 2.02f * phase) +
                       0.12f * std::sin(kTwoPi * 3.1f * phase);
    return tone * (0.75f + 0.25f * flutter.next()) + 0.6f * hiss.next();
  });
  return b.toClip(0.5f);
}

AudioClip rollAsphalt() {
  SynthBuffer b(2.f, true);
  Colour roar(500.f, 0.7f, false, 11), rumble(120.f, 1.5f, true, 12), hiss(2500.f, 0.8f, true, 13);
  b.addContinuous([&](float) { return roar.next() + 0.8f * rumble.next() + 0.15f * hiss.next(); });
  return b.toClip(0.45f);
}

AudioClip rollGrass() {
  SynthBuffer b(2.f, true);
  Colour swish(1200.f, 0.8f, true, 21), low(200.f, 0.7f, false, 22);
  Wander gusts(6.f, 23);
  b.addContinuous(
      [&](float) { return swish.next() * (0.6f + 0.4f * gusts.next()) + 0.5f * low.next(); });
  Noise n(24);
  for (int i = 0; i < 10; ++i)
    thump(b, 0.2f * float(i) + 0.05f * n.next(), 0.25f, 90.f, 50.f, 0.03f);
  return b.toClip(0.4f);
}

AudioClip rollGravel() {
  SynthBuffer b(2.f, true);
  Colour rumble(300.f, 0.7f, false, 31);
  b.addContinuous([&](float) { return 0.6f * rumble.next(); });
  grains(b, 0.f, 2.f, 700.f, 3200.f, 0.5f, 32);
  // A seed of its own: with 32 again, these 500 grains would land on the same moments as the first
  // 500 of the layer above.
  grains(b, 0.f, 2.f, 250.f, 1400.f, 0.6f, 33);
  return b.toClip(0.5f);
}

AudioClip rollDeck() {
  SynthBuffer b(2.f, true);
  Colour roar(420.f, 0.7f, false, 41), ring(180.f, 3.f, true, 42);
  b.addContinuous([&](float) { return roar.next() + 0.5f * ring.next(); });
  // The deck's joints under the front wheels, then the rear.
  for (float at : {0.f, 1.f}) {
    // Hits fall at 0, 0.11, 1 and 1.11 s of a 2 s loop, so the joints keep an even one-second beat
    // across the seam.
    for (float axle : {0.f, 0.11f}) {
      thump(b, at + axle, 0.9f, 110.f, 60.f, 0.04f);
      burst(b, at + axle, 0.03f, 1500.f, 1.f, true, 0.6f, 0.006f, 43);
    }
  }
  return b.toClip(0.5f);
}

AudioClip rollKerb() {
  SynthBuffer b(1.f, true);
  // Each thump lasts five decays, 0.06 s, and they start 0.0625 s apart, so none overlaps the next
  // and the last ends at 0.9975 s, just inside the loop.
  for (int i = 0; i < 16; ++i) thump(b, float(i) / 16.f, 1.f, 120.f, 80.f, 0.012f);
  Colour rattle(900.f, 1.f, true, 51);
  b.addContinuous([&](float) { return 0.3f * rattle.next(); });
  return b.toClip(0.5f);
}

AudioClip wind() {
  SynthBuffer b(4.f, true);
  Colour body(500.f, 0.7f, true, 61), low(250.f, 0.7f, false, 62), whistle(1400.f, 4.f, true, 63);
  Wander gusts(0.4f, 64);
  b.addContinuous([&](float) {
    // The gust scales the whole sound and the whistle once more, so the whistle follows its
    // square: at g = 0.5 it has a quarter of its full strength.
    const float g = 0.65f + 0.35f * gusts.next();
    return g * (body.next() + 0.7f * low.next() + 0.15f * whistle.next() * g);
  });
  return b.toClip(0.45f);
}

AudioClip brakeSqueal() {
  SynthBuffer b(1.5f, true);
  Wander wobble(3.f, 71);
  float phase = 0.f;
  b.addContinuous([&](float t) {
    // In 1.5 s the tone makes 4650 turns and the 6 Hz vibrato nine, both whole, so the sine comes
    // round to about its starting phase. A new length or pitch should keep both whole.
    phase += 3100.f * (1.f + 0.01f * std::sin(kTwoPi * 6.f * t)) / kRate;
    // Dropping whole turns leaves the sine as it is and keeps the phase small; near 4650 a float
    // moves in steps of about 0.0005, which would blur a step of 0.07.
    phase -= std::floor(phase);
    return std::sin(kTwoPi * phase) * (0.7f + 0.3f * wobble.next());
  });
  return b.toClip(0.3f);
}

AudioClip handbrake() {
  SynthBuffer b(0.3f, false);
  for (int i = 0; i < 7; ++i) {
    strike(b, 0.035f * float(i), 0.02f,
           {{2500.f, 1.f, 0.002f}, {4100.f, 0.5f, 0.0015f}, {900.f, 0.4f, 0.004f}});
  }
  return b.toClip(0.45f);
}

// The bursts' lengths run well past their decays: the saturation lifts tails, and one cut
// short would stop the crash dead instead of letting it die away.
AudioClip impactRail() {
  SynthBuffer b(1.4f, false);
  thump(b, 0.f, 0.6f, 140.f, 70.f, 0.06f);
  burst(b, 0.f, 0.12f, 3000.f, 0.9f, true, 0.8f, 0.02f, 81);
  burst(b, 0.f, 1.2f, 1500.f, 0.8f, true, 1.1f, 0.22f, 82);
  strike(b, 0.f, 1.4f,
         {{320.f, 0.35f, 0.3f},
          {780.f, 0.3f, 0.22f},
          {1350.f, 0.2f, 0.16f},
          {2100.f, 0.12f, 0.1f},
          {2900.f, 0.06f, 0.07f}});
  b.saturate(3.f);
  // After the hit, so the saturation leaves their brightness alone.
  debris(b, 0.08f, 1.1f, 14, 0.08f, 83);
  return b.toClip(0.9f);
}

AudioClip impactWall() {
  SynthBuffer b(1.3f, false);
  thump(b, 0.f, 0.5f, 95.f, 45.f, 0.09f);
  burst(b, 0.f, 1.2f, 900.f, 0.7f, false, 1.4f, 0.22f, 91);
  burst(b, 0.01f, 1.1f, 2400.f, 0.8f, true, 1.f, 0.2f, 93);
  // Thinned to nothing by 0.9 s, and added ahead of saturate so that it is driven together with
  // the hit, unlike the debris.
  grains(b, 0.04f, 0.9f, 300.f, 2000.f, 0.3f, 92, true);
  b.saturate(3.f);
  debris(b, 0.1f, 1.05f, 16, 0.08f, 94);
  return b.toClip(0.9f);
}

AudioClip impactStone() {
  SynthBuffer b(0.9f, false);
  thump(b, 0.f, 1.f, 70.f, 38.f, 0.12f);
  burst(b, 0.f, 0.05f, 1500.f, 1.2f, true, 1.f, 0.015f, 101);
  grains(b, 0.02f, 0.8f, 90.f, 900.f, 0.35f, 102, true);
  b.saturate(3.f);
  return b.toClip(0.9f);
}

AudioClip impactTree() {
  SynthBuffer b(1.2f, false);
  burst(b, 0.f, 0.06f, 2000.f, 1.4f, true, 1.f, 0.012f, 111);
  strike(b, 0.f, 0.6f, {{190.f, 0.5f, 0.15f}, {410.f, 0.3f, 0.1f}, {640.f, 0.2f, 0.07f}});
  thump(b, 0.f, 0.6f, 80.f, 45.f, 0.08f);
  Colour leaves(4000.f, 0.8f, true, 112);
  b.add(0.02f, 1.1f,
        [&](float t) { return 0.5f * leaves.next() * envelope(t, 1.1f, 0.08f, 0.3f, 0.2f); });
  b.saturate(3.f);
  return b.toClip(0.9f);
}

AudioClip bump() {
  SynthBuffer b(0.25f, false);
  // Five decays of 0.05 s make 0.25 s, exactly the buffer, so a longer decay needs a longer
  // buffer.
  thump(b, 0.f, 1.f, 85.f, 55.f, 0.05f);
  burst(b, 0.f, 0.08f, 1100.f, 1.f, true, 0.35f, 0.015f, 121);
  return b.toClip(0.6f);
}

AudioClip scrape() {
  SynthBuffer b(2.f, true);
  Colour grind(2200.f, 2.f, true, 131), bite(3400.f, 3.f, true, 132);
  Wander judder(40.f, 133), pitch(0.8f, 134);
  float phase = 0.f;
  b.addContinuous([&](float) {
    phase += 1700.f * (1.f + 0.05f * pitch.next()) / kRate;
    phase -= std::floor(phase);
    const float j = 0.6f + 0.4f * judder.next();
    return j * (grind.next() + 0.6f * bite.next()) + 0.15f * j * std::sin(kTwoPi * phase);
  });
  return b.toClip(0.45f);
}

AudioClip splash() {
  SynthBuffer b(1.6f, false);
  thump(b, 0.f, 0.7f, 80.f, 40.f, 0.1f);
  burst(b, 0.f, 1.2f, 1500.f, 0.7f, false, 1.3f, 0.3f, 141);
  burst(b, 0.f, 0.8f, 3500.f, 0.8f, true, 0.5f, 0.15f, 142);
  Noise n(143);
  for (int i = 0; i < 40; ++i) {
    const float at = 0.1f + 1.2f * (0.5f + 0.5f * n.next());
    const float f0 = 500.f + 400.f * std::fabs(n.next());
    const float a = 0.15f + 0.1f * n.next();
    // The squared term makes the pitch rise through each drop, as the phase's slope is f0 + 24000
    // t: one starting at 500 Hz is at 740 Hz after 0.01 s and 1220 Hz at its end.
    b.add(at, 0.03f, [=](float t) {
      return a * std::sin(kTwoPi * (f0 * t + 12000.f * t * t)) * envelope(t, 0.03f, 0.001f, 0.008f);
    });
  }
  b.saturate(3.f);
  return b.toClip(0.9f);
}

}  // namespace

void registerCarClips(AudioMixer& mixer) {
  const std::pair<const char*, AudioClip (*)()> clips[] = {
      {"TyreSqueal", tyreSqueal},
      {"RollAsphalt", rollAsphalt},
      {"RollGrass", rollGrass},
      {"RollGravel", rollGravel},
      {"RollDeck", rollDeck},
      {"RollKerb", rollKerb},
      {"Wind", wind},
      {"BrakeSqueal", brakeSqueal},
      {"Handbrake", handbrake},
      {"ImpactRail", impactRail},
      {"ImpactWall", impactWall},
      {"ImpactStone", impactStone},
      {"ImpactTree", impactTree},
      {"Bump", bump},
      {"Scrape", scrape},
      {"Splash", splash},
  };
  // The mixer gets the builder, not a finished clip. The builders share no variables, so their
  // order does not matter; the names do, since an AudioSource refers to its clip by name.
  for (const auto& [name, make] : clips) mixer.addClip(name, std::function<AudioClip()>(make));
}

}  // namespace tr::audio
