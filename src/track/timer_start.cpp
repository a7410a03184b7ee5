#include "track/timer_start.h"

#include "level_play/game_scene_manager.h"
#include "level_play/local_storage.h"

void TimerStart::onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent&) {
  if (kind != tr::PointerEventKind::Down) return;
  tr::GameObject* timer = timermanager.get();
  if (timer && timer->activeSelf()) return;
  if (timer && LocalStorage::getMode() == 2) timer->setActive(true);
  GameSceneManager::isWrongtittleShow = true;
}

void TimerStart::describe(tr::Members& m) {
  m.field("timermanager", timermanager);
}
