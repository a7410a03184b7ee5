// The pause and game-over menus, the revive offer and the saved car placements, as the start-up,
// the countdown and the back key use them.
#include "app_shell/app_delegate.h"
#include "level_play/game_scene_manager.h"
#include "level_play/saved_texts.h"
#include "menus/settings_scene_manager.h"
#include "platform/prefs.h"

namespace {
void setActive(const tr::ObjectRef& r, bool on) {
  if (tr::GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

void GameSceneManager::openPauseMenu() {
  engine().setTimeScale(0.f);
  setActive(pauseMenuPanel, true);
  saveLastCheckPoint();
  setActive(bg_music, false);
  game_is_paused = true;
}

void GameSceneManager::closePauseMenu() {
  engine().setTimeScale(1.f);
  setActive(pauseMenuPanel, false);
  if (SettingsSceneManager::music) setActive(bg_music, true);
  game_is_paused = false;
}

void GameSceneManager::openGameOverMenu() {
  if (appDelegate* a = appdel.get(); a && currentValue >= 100.f) a->showInterstitial();
  setActive(gameOverPanel, true);
  isHome = true;
}

void GameSceneManager::isReviveButtonShown() {
  if (engine().application().isPhone()) {
    appDelegate* a = appdel.get();
    if (!a) return;
    if (a->isRewardedVideoLoaded()) {
      showReviveBtn();
      return;
    }
    a->requestRewardedVideo();
    a->showInterstitial();
  }
  openGameOverMenu();
}

void GameSceneManager::showReviveBtn() {
  engine().setTimeScale(0.f);
  currentValue = 0.f;
  setActive(reviveBtn, true);
  isReviveShown = true;
}

void GameSceneManager::hideReviveBtn() {
  engine().setTimeScale(1.f);
  setActive(reviveBtn, false);
  isReviveShown = false;
}

void GameSceneManager::advanceReviveRing() {
  // Frames, not seconds: the offer lasts 100 frames while game time stands still.
  if (currentValue < 100.f) {
    currentValue += speed;
  } else {
    hideReviveBtn();
    openGameOverMenu();
  }
  if (tr::Image* ring = otherRadialImage.get()) ring->fillAmount = currentValue / 100.f;
}

namespace {
void savePlacement(const tr::ObjectRef& car, const char* key) {
  tr::GameObject* c = car.get();
  if (!c) return;
  const tr::Transform& t = c->transform();
  tr::Prefs::setString(key, writePlacement({t.position(), t.rotation()}));
}
}  // namespace

void GameSceneManager::saveLastCheckPoint() {
  savePlacement(car, "CheckPoint1");
}
void GameSceneManager::saveLastCheckPointOnGameOver() {
  savePlacement(car, "CheckPoint2");
}
