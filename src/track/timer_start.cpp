// SPDX-License-Identifier: MIT
#include "track/timer_start.h"

#include "run_state/local_storage.h"
#include "run_state/run_state.h"

void TimerStart::update() {
  if (started_) return;
  // A press while the help panel is up or the game is paused moves nothing, so it starts
  // nothing either.
  if (!runState().isHelppanalshown || runState().game_is_paused) return;
  tr::CarInput* input = pedal.get();
  tr::CarController* car = input ? input->target() : nullptr;
  if (car && car->throttleInput > kPressed) startCountdown();
}

void TimerStart::startCountdown() {
  if (started_) return;
  started_ = true;
  tr::GameObject* timer = timermanager.get();
  if (timer && !timer->activeSelf() && LocalStorage::getMode() == 2) timer->setActive(true);
  runState().isWrongtittleShow = true;
}
