// SPDX-License-Identifier: MIT
#include "platform/audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/audio/dsp.h"
#include "platform/audio/synth_kit.h"

namespace tr::audio {

namespace {

// Turns pieces written as text into looping clips. The renderer reads each line into events on the
// step grid, sizes a looping buffer by the longest line, then adds each event to it as a function
// of time that asks the instrument for one sample after another. Volumes between lines are only
// relative, since the finished mix is scaled as a whole. An instrument's tail is written down
// twice, in its envelope and in the table of ring-on times, and the two must agree.
constexpr float kRate = 44100.f;

float sine(float hz, float t) {
  return std::sin(kTwoPi * hz * t);
}

// Harmonics above this are left out of every instrument: nothing near the top of the band.
constexpr float kTopHz = 6000.f;

// Weights go to harmonics 1, 2, 3 and on in order, and a zero weight still uses up its place. With
// `decayTop` set, harmonic k dies away with time constant decayTop / k, so a pluck dulls as it
// rings: at 0.6 the third harmonic has 0.2 s.
float partials(float hz, float t, std::initializer_list<float> weights, float decayTop = 0.f) {
  float v = 0.f;
  float k = 1.f;
  for (float w : weights) {
    if (hz * k < kTopHz)
      v += w * sine(hz * k, t) * (decayTop > 0.f ? std::exp(-t * k / decayTop) : 1.f);
    k += 1.f;
  }
  return v;
}

struct Event {
  float at, length, hz;
};

// One instrument's note: `t` seconds in, the note held for `held` seconds; the sound rings on
// past it for the instrument's release.
float voice(Instrument i, float hz, float t, float held, Noise& noise) {
  switch (i) {
    case Instrument::Pluck:
      return envelope(t, held + 0.4f, 0.003f, 0.35f, 0.05f) *
             partials(hz, t, {1.f, 0.5f, 0.3f, 0.18f, 0.1f, 0.06f}, 0.6f);
    case Instrument::Pad: {
      const float rise = std::min(1.f, t / 0.35f);
      const float fall = t < held ? 1.f : std::max(0.f, 1.f - (t - held) / 0.5f);
      // Two copies 0.3% flat and sharp beat slowly against each other: at 440 Hz about 2.6 times a
      // second.
      return rise * fall *
             (partials(hz * 0.997f, t, {1.f, 0.25f, 0.1f}) + partials(hz * 1.003f, t, {1.f, 0.2f}));
    }
    case Instrument::Bass:
      return std::tanh(1.5f * partials(hz, t, {1.f, 0.35f, 0.1f})) *
             envelope(t, held + 0.08f, 0.005f, 0.5f, 0.06f);
    case Instrument::Bell: {
      // The modulation depth starts at 2 and dies faster than the note, so a bright strike settles
      // into a nearly pure tone.
      const float index = 2.f * std::exp(-t / 0.25f);
      return envelope(t, held + 1.2f, 0.002f, 0.6f, 0.1f) *
             std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5f * t));
    }
    case Instrument::Lead: {
      const float vibrato = 1.f + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(1.f, t / 0.3f);
      return envelope(t, held + 0.1f, 0.02f, 2.f, 0.08f) *
             partials(hz * vibrato, t, {1.f, 0.f, 0.3f, 0.f, 0.15f, 0.f, 0.07f});
    }
    case Instrument::Kick: {
      // The phase is the integral of a frequency falling from 120 Hz to 50 Hz with a time constant
      // of 0.04 s; multiplying the moving frequency by t would give another pitch.
      const float phase = 50.f * t + 70.f * 0.04f * (1.f - std::exp(-t / 0.04f));
      return std::sin(kTwoPi * phase) * envelope(t, 0.3f, 0.002f, 0.12f);
    }
    case Instrument::Snare:
      return envelope(t, 0.2f, 0.001f, 0.05f) * (0.5f * noise.next() + 0.4f * sine(185.f, t));
    case Instrument::Hat:
      return envelope(t, 0.05f, 0.0005f, 0.012f) * noise.next();
  }
  return 0.f;
}

// Must match what `voice` adds to `held`: a shorter time cuts the tail off with a click, a longer
// one only computes silence.
float ringsOn(Instrument i) {
  switch (i) {
    case Instrument::Pluck:
      return 0.4f;
    case Instrument::Pad:
      return 0.5f;
    case Instrument::Bass:
      return 0.08f;
    case Instrument::Bell:
      return 1.2f;
    case Instrument::Lead:
      return 0.1f;
    default:
      return 0.f;
  }
}

bool drum(Instrument i) {
  return i == Instrument::Kick || i == Instrument::Snare || i == Instrument::Hat;
}

// The notes of a line, each with its start and length in steps.
std::vector<Event> read(const std::string& steps, int* count) {
  std::vector<Event> events;
  std::istringstream in(steps);
  std::string token;
  int step = 0;
  std::vector<std::size_t> sounding;
  // Each token takes one step, so "C4 - . E4" gives C4 at 0 for two steps, E4 at 3 for one, and a
  // count of 4. A "-" after a rest, or first in the line, holds nothing.
  while (in >> token) {
    if (token == "-") {
      for (std::size_t e : sounding) events[e].length += 1.f;
    } else {
      sounding.clear();
      if (token != ".") {
        std::istringstream chord(token);
        std::string note;
        while (std::getline(chord, note, '+')) {
          sounding.push_back(events.size());
          // A token that names no note still makes an event, with 0 Hz: drum lines can mark a hit
          // with any word.
          events.push_back({static_cast<float>(step), 1.f, noteHz(note)});
        }
      }
    }
    ++step;
  }
  *count = step;
  return events;
}

}  // namespace

float noteHz(const std::string& name) {
  if (name.size() < 2) return 0.f;
  static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0.f;
  int n = semitones[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++n;
    ++i;
  } else if (name[i] == 'b') {
    --n;
    ++i;
  }
  // Checked after the accidental, so "C#" without an octave gives 0 too.
  if (i >= name.size() || name[i] < '0' || name[i] > '8') return 0.f;
  const int octave = name[i] - '0';
  // A4 is 12 * 5 + 9 = 69, the reference below. A flat may cross the octave: Cb4 gives 59, the
  // same as B3.
  const int midi = 12 * (octave + 1) + n;
  return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

AudioClip render(const Piece& piece, float peak) {
  // At 100 beats a minute and 2 steps a beat, a step lasts 0.3 s. Both values must be above zero.
  const float step = 60.f / piece.bpm / static_cast<float>(piece.stepsPerBeat);
  int longest = 0;
  std::vector<std::vector<Event>> lines;
  for (const Line& l : piece.lines) {
    int count = 0;
    lines.push_back(read(l.steps, &count));
    longest = std::max(longest, count);
  }
  SynthBuffer b(step * static_cast<float>(longest), true);
  Noise noise(17);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = piece.lines[li];
    for (const Event& e : lines[li]) {
      if (e.hz <= 0.f && !drum(l.instrument)) continue;
      const float held = e.length * step;
      // Drums ignore how long they are held; 0.3 s covers the longest of them, the kick.
      const float length = drum(l.instrument) ? 0.3f : held + ringsOn(l.instrument);
      b.add(e.at * step, length,
            [&, held](float t) { return l.volume * voice(l.instrument, e.hz, t, held, noise); });
    }
  }
  return b.toClip(peak);
}

}  // namespace tr::audio
