// SPDX-License-Identifier: MIT
// The game's music: one piece for the menus and one for each environment, composed here as
// patterns for the sequencer (eight bars each, eighth notes), rendered when first wanted.
#include "platform/audio/music.h"

#include <string>

#include "platform/audio/sequencer.h"
#include "platform/audio_mixer.h"

namespace tr::audio {

namespace {

// A bar's chord held for its eight steps.
std::string held(const std::string& chord) {
  return chord + " - - - - - - - ";
}

std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// The menus: calm, A minor, a pad under a plucked arpeggio, a bell tune in the second half.
Piece menu() {
  Piece p;
  p.bpm = 92.f;
  const std::string pad = held("A3+C4+E4") + held("F3+A3+C4") + held("C4+E4+G4") + held("G3+B3+D4");
  const std::string arp =
      "A3 C4 E4 A4 E4 C4 A3 C4 F3 A3 C4 F4 C4 A3 F3 A3 C4 E4 G4 C5 G4 E4 C4 E4 "
      "G3 B3 D4 G4 D4 B3 G3 B3 ";
  const std::string bass =
      "A2 - - . E2 - . . F2 - - . C3 - . . C3 - - . G2 - . . G2 - - . D3 - . . ";
  p.lines = {
      {Instrument::Pad, 0.35f, repeat(pad, 2)},
      {Instrument::Pluck, 0.5f, repeat(arp, 2)},
      {Instrument::Bass, 0.6f, repeat(bass, 2)},
      {Instrument::Bell, 0.3f,
       "E5 - - - . . C5 . A4 - - - . . . . G4 - - - E5 - D5 - D5 - - - . . . . "
       "E5 - - - . . G5 . A5 - - - . . E5 . D5 - C5 - B4 - G4 - A4 - - - . . . . "},
      {Instrument::Hat, 0.08f, repeat(". x ", 32)},
  };
  return p;
}

// The mountain: open and slow, D dorian, bells over a long pad.
Piece mountain() {
  Piece p;
  p.bpm = 84.f;
  const std::string pad =
      held("D3+F3+A3+C4") + held("G3+B3+D4") + held("D3+F3+A3") + held("C3+E3+G3");
  const std::string bass = "D2 - - - - - . . G2 - - - - - . . D2 - - - A2 - . . C2 - - - G2 - . . ";
  const std::string bells =
      "A4 - - - D5 - - - C5 - B4 - G4 - - - F4 - - - A4 - D5 - E5 - - - G4 - - - "
      "A4 - - - F5 - E5 - D5 - - - B4 - - - A4 - - - . . F4 - E4 - - - - - . . ";
  p.lines = {
      {Instrument::Pad, 0.4f, repeat(pad, 2)},
      {Instrument::Bass, 0.5f, repeat(bass, 2)},
      {Instrument::Bell, 0.35f, bells},
      {Instrument::Pluck, 0.25f,
       repeat(". . D4 . . . A4 . . . B4 . . . G4 . . . F4 . . . A4 . . . E4 . . . G4 . ", 2)},
  };
  return p;
}

// The city: a groove in E minor, drums, a syncopated bass and off-beat chord stabs.
Piece city() {
  Piece p;
  p.bpm = 108.f;
  const std::string bass =
      "E2 . E2 E3 . E2 . D2 C2 . C2 C3 . C2 . B1 G2 . G2 G3 . G2 . A2 D2 . D2 D3 . F#2 . B1 ";
  const std::string stabs =
      ". E4+G4+B4 . . . E4+G4+B4 . . . C4+E4+G4 . . . C4+E4+G4 . . "
      ". G3+B3+D4 . . . G3+B3+D4 . . . D4+F#4+A4 . . . D4+F#4+A4 . . ";
  const std::string lead =
      "B4 - - - G4 - A4 - B4 - - - . . . . C5 - B4 - A4 - G4 - E4 - - - . . . . "
      "D5 - - - B4 - G4 - A4 - - - . . . . F#4 - G4 - A4 - B4 - B4 - - - - - . . ";
  p.lines = {
      {Instrument::Kick, 0.8f, repeat("x . . . x . . . ", 8)},
      {Instrument::Snare, 0.35f, repeat(". . x . . . x . ", 8)},
      {Instrument::Hat, 0.12f, repeat("x x x x x x x x ", 8)},
      {Instrument::Bass, 0.6f, repeat(bass, 2)},
      {Instrument::Pluck, 0.3f, repeat(stabs, 2)},
      {Instrument::Lead, 0.25f, lead},
  };
  return p;
}

// The country: a folk tune in G over strummed chords and a walking bass.
Piece country() {
  Piece p;
  p.bpm = 100.f;
  auto strum = [](const std::string& c) {
    return c + " . " + c + " " + c + " . " + c + " " + c + " . ";
  };
  const std::string chords =
      strum("G3+B3+D4") + strum("C4+E4+G4") + strum("D4+F#4+A4") + strum("G3+B3+D4");
  const std::string bass =
      "G2 - D2 - G2 - B2 - C3 - G2 - C3 - E3 - D3 - A2 - D3 - F#2 - G2 - D2 - G2 - . . ";
  const std::string tune =
      "D4 - G4 - G4 A4 B4 - C5 - B4 - A4 - G4 - F#4 - A4 - D5 - C5 - B4 - - - . . . . "
      "D4 - G4 - G4 A4 B4 - E5 - D5 - C5 - B4 - A4 - F#4 - A4 - G4 - - - - - - - . . ";
  p.lines = {
      {Instrument::Pluck, 0.3f, repeat(chords, 2)},
      {Instrument::Bass, 0.55f, repeat(bass, 2)},
      {Instrument::Lead, 0.3f, tune},
      {Instrument::Kick, 0.4f, repeat("x . . . x . . . ", 8)},
  };
  return p;
}

}  // namespace

void registerMusic(AudioMixer& mixer) {
  const std::pair<const char*, Piece (*)()> pieces[] = {{"MenuMusic", menu},
                                                        {"MusicMountain", mountain},
                                                        {"MusicCity", city},
                                                        {"MusicCountry", country}};
  for (const auto& [name, piece] : pieces) {
    mixer.addClip(name,
                  std::function<AudioClip()>([piece = piece] { return render(piece(), 0.7f); }));
  }
}

}  // namespace tr::audio
