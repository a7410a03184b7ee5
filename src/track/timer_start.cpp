#include "track/timer_start.h"

#include "level_play/game_scene_manager.h"
#include "level_play/local_storage.h"

void TimerStart::update() {
  if (started_) return;
  // A press while the help panel is up or the game is paused moves nothing, so it starts
  // nothing either.
  if (!GameSceneManager::isHelppanalshown || GameSceneManager::game_is_paused) return;
  tr::CarInput* input = pedal.get();
  tr::CarController* car = input ? input->target() : nullptr;
  if (car && car->throttleInput > kPressed) startCountdown();
}

void TimerStart::startCountdown() {
  if (started_) return;
  started_ = true;
  tr::GameObject* timer = timermanager.get();
  if (timer && !timer->activeSelf() && LocalStorage::getMode() == 2) timer->setActive(true);
  GameSceneManager::isWrongtittleShow = true;
}

void TimerStart::describe(tr::Members& m) {
  m.field("timermanager", timermanager);
  m.field("pedal", pedal);
  m.op("startCountdown", [this] { startCountdown(); });
}
