// The pause and game-over menus, the revive offer and the saved car placements, as the start-up,
// the countdown and the back key use them.
#include "app_shell/app_delegate.h"
#include "level_play/game_scene_manager.h"
#include "menus/settings_scene_manager.h"
#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "run_state/saved_texts.h"

void GameSceneManager::openPauseMenu() {
  engine().setTimeScale(0.f);
  tr::setActive(pauseMenuPanel, true);
  saveLastCheckPoint();
  tr::setActive(bg_music, false);
  runState().game_is_paused = true;
}

void GameSceneManager::closePauseMenu() {
  engine().setTimeScale(1.f);
  tr::setActive(pauseMenuPanel, false);
  if (SettingsSceneManager::music) tr::setActive(bg_music, true);
  runState().game_is_paused = false;
}

void GameSceneManager::openGameOverMenu() {
  if (appDelegate* a = appdel.get(); a && currentValue >= 100.f) a->showInterstitialAd();
  tr::setActive(gameOverPanel, true);
  isHome = true;
}

void GameSceneManager::closeGameOverMenu() {
  engine().setTimeScale(1.f);
  tr::setActive(gameOverPanel, false);
}

void GameSceneManager::openTimeOverMenu() {
  engine().setTimeScale(0.f);
  tr::setActive(outofTime, true);
  isHome = true;
}

void GameSceneManager::openCompleteGameMenu() {
  tr::setActive(gameCompletePanel, true);
}
void GameSceneManager::openCompleteGameMenu1() {
  tr::setActive(gameCompletePanel1, true);
}
void GameSceneManager::closeCompleteGameMenu() {
  tr::setActive(gameCompletePanel, false);
}

void GameSceneManager::openRateUsMenu() {
  engine().setTimeScale(0.f);
  tr::setActive(RatePopup, true);
  isHome = true;
}

void GameSceneManager::logLeft() {
  engine().analytics().logEvent("Left", "level", levelLabel());
}

void GameSceneManager::reloadGameScene() {
  engine().setTimeScale(1.f);
  engine().scenes().loadScene(engine().scenes().activeSceneName());
}

void GameSceneManager::reloadpauseGame() {
  engine().setTimeScale(1.f);
  if (!tr::activeInHierarchy(pauseMenuPanel)) return;
  logLeft();
  if (appDelegate* a = appdel.get(); a && a->isInterstitialLoaded()) ispauseReload = 1;
  engine().scenes().loadScene(engine().scenes().activeSceneName());
}

void GameSceneManager::loadIndexScene() {
  if (!tr::activeInHierarchy(gameCompletePanel) && !tr::activeInHierarchy(gameOverPanel)) logLeft();
  engine().setTimeScale(1.f);
  const std::string flow = tr::Prefs::getString(pref::kConfigValue);
  if (flow.empty() || flow == "1") {
    engine().scenes().loadScene("IndexScene");
  } else if (flow == "2") {
    engine().scenes().loadScene("LevelScene");
  }
}

void GameSceneManager::loadLevelScene() {
  engine().setTimeScale(1.f);
  engine().scenes().loadScene("LevelScene");
}

void GameSceneManager::loadFreeRideScene() {
  engine().scenes().loadScene("FreeRideScene", tr::LoadMode::Additive);
}

void GameSceneManager::Continue() {
  const int level = tr::Prefs::getInt(pref::kLevelNo);
  if (level < LevelTable::kLevels) tr::Prefs::setInt(pref::kLevelNo, level + 1);
}

void GameSceneManager::isReviveButtonShown() {
  if (engine().application().isPhone()) {
    appDelegate* a = appdel.get();
    if (!a) return;
    if (a->isRewardedVideoLoaded()) {
      showReviveBtn();
      return;
    }
    a->loadRewardVideoAd();
    a->showInterstitialAd();
  }
  openGameOverMenu();
}

void GameSceneManager::showReviveBtn() {
  engine().setTimeScale(0.f);
  currentValue = 0.f;
  tr::setActive(reviveBtn, true);
  isReviveShown = true;
}

void GameSceneManager::hideReviveBtn() {
  engine().setTimeScale(1.f);
  tr::setActive(reviveBtn, false);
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
void savePlacement(const tr::ObjectRef& car, std::string_view key) {
  tr::GameObject* c = car.get();
  if (!c) return;
  const tr::Transform& t = c->transform();
  tr::Prefs::setString(key, writePlacement({t.position(), t.rotation()}));
}
}  // namespace

void GameSceneManager::saveLastCheckPoint() {
  savePlacement(car, pref::kCheckPoint1);
}
void GameSceneManager::saveLastCheckPointOnGameOver() {
  savePlacement(car, pref::kCheckPoint2);
}

void GameSceneManager::reviveBtnAction() {
  appDelegate* a = appdel.get();
  if (a) a->hideBanner();
  tr::setActive(reviveBtn, false);
  isReviveShown = false;  // the time scale stays 0 while the video plays
  if (!a) return;
  if (!a->isRewardedVideoLoaded()) {
    // The video went away between the offer and the tap: showing it would only start a load
    // and leave a frozen screen with no panel, so the player gets the game-over menu.
    a->showRewardedAd();
    failedReviveAction();
    return;
  }
  // The delegate's reward and close handlers call successReviveAction or failedReviveAction.
  a->showRewardedAd();
}

void GameSceneManager::successReviveAction() {
  if (isReviveShown) {
    hideReviveBtn();
  } else {
    closeGameOverMenu();
  }
  loadLastCheckPointIfAny(1);
  resumegame = true;
  runState().istrafficCarCollide = false;
  runState().progressbutton = false;
  if (tr::CarController* v = vehicleController.get()) v->setForwardVelocity(0.f);
  runState().brake = true;
  runState().isTreeCompletelyfall = true;
  if (tr::GameObject* t = engine().find("TimeManager")) {
    timeManagerClass = t->getComponent<timeManager>();
  }
  if (timeManager* t = timeManagerClass.get()) t->resetTime();
}

void GameSceneManager::failedReviveAction() {
  hideReviveBtn();
  openGameOverMenu();
}

void GameSceneManager::loadLastSaveAction() {
  closePauseMenu();
  loadLastCheckPointIfAny(0);
}

void GameSceneManager::loadLastCheckPointIfAny(int no) {
  if (no == 0) checkpointStr = tr::Prefs::getString(pref::kCheckPoint1);
  if (no == 1) checkpointStr = tr::Prefs::getString(pref::kCheckPoint2);
  if (checkpointStr.empty()) {
    reloadGameScene();
    if (timeManager* t = timeManagerClass.get()) t->resetTime();
    return;
  }
  auto placement = readPlacement(checkpointStr);
  if (!placement) return;  // the restore is abandoned; the car stays where it is
  tr::GameObject* c = car.get();
  if (!c) return;
  if (tr::Rigidbody* rb = c->getComponent<tr::Rigidbody>()) {
    rb->setKinematic(true);
    rb->teleport(placement->position, placement->rotation);
    rb->setKinematic(false);
  } else {
    c->transform().setPosition(placement->position);
    c->transform().setRotation(placement->rotation);
  }
}
