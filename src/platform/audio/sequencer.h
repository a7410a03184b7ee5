// SPDX-License-Identifier: MIT
#pragma once
// A small sequencer: pieces written as lines of notes on a grid of steps, each line played by
// one of a few synthesised instruments, rendered into a clip that loops.
//
// A line is read a step at a time, steps split by spaces: a note ("C4", "F#3", "Bb2"), or notes
// sounded together ("C4+E4+G4"); "-" holds what sounds one step longer; "." is a rest.
#include <string>
#include <vector>

#include "platform/audio/clip.h"

namespace tr::audio {

enum class Instrument { Pluck, Pad, Bass, Bell, Lead, Kick, Snare, Hat };

struct Line {
  Instrument instrument = Instrument::Pluck;
  float volume = 1.f;
  std::string steps;
};

struct Piece {
  float bpm = 100.f;
  int stepsPerBeat = 2;
  std::vector<Line> lines;
};

// The frequency of a note name ("A4" is 440 Hz), or 0 for anything else.
float noteHz(const std::string& name);

// The piece, as long as its longest line, looped (tails that run past the end sound at the
// start), its loudest sample at `peak`.
AudioClip render(const Piece& piece, float peak);

}  // namespace tr::audio
