// SPDX-License-Identifier: MIT
// The passenger hand-over flags and the car's forward and reverse views.
#include "level_play/game_scene_manager.h"
#include "menus/drag_handler.h"
#include "platform/ui.h"
#include "run_state/run_state.h"

void GameSceneManager::setPassengerInCar() {
  isPassengerInCar = true;
  hasPassengerReachedDestination = false;
}

void GameSceneManager::setPassengerReachedDestination() {
  isPassengerInCar = true;
  hasPassengerReachedDestination = true;
}

void GameSceneManager::setThrottleDirection(float direction) {
  // The throttle control feeds this direction to the throttle axis while it is pressed.
  if (tr::GameObject* t = throlleBtnObj.get()) {
    if (auto* pedal = t->getComponent<tr::AxisControl>()) pedal->value = direction;
  }
}

void GameSceneManager::setCameraView(bool reverse) {
  isRev = reverse;
  setThrottleDirection(reverse ? -1.f : 1.f);
  if (tr::CarCamera* cam = chaseCamera.get()) {
    cam->isRev = reverse;
    cam->distance = 4.5f;
  }
}

void GameSceneManager::reverseCamera() {
  setCameraView(true);
}

void GameSceneManager::backCamera() {
  setCameraView(false);
  // The swipe lever goes back up when it sits in the lower half of the screen.
  if (tr::GameObject* lever = reverseBtnObj.get()) {
    auto* rt = lever->getComponent<tr::RectTransform>();
    auto* handler = lever->getComponent<DragHandler>();
    if (rt && handler) {
      const tr::ScreenInfo& screen = engine().screen();
      const tr::Rect r = rt->screenRect(screen);
      if (r.y + r.height / 2.f < screen.height / 2.f) handler->putBackUp();
    }
  }
}

void GameSceneManager::reverseBtnAction() {
  setCameraView(!isRev);
}
