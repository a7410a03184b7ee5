// SPDX-License-Identifier: MIT
#include "track/ambience_loop.h"

#include "run_state/audio_switches.h"
#include "run_state/run_state.h"

// Compares the wanted state with isPlaying() on each update, so play() and stop() are called only
// when the two differ.
void AmbienceLoop::update() {
  tr::AudioSource* s = source.get();
  if (!s) return;
  const bool on = audioSwitches().sound && !runState().game_is_paused && !runState().progressbutton;
  if (on && !s->isPlaying()) {
    s->play();
  } else if (!on && s->isPlaying()) {
    s->stop();
  }
}
