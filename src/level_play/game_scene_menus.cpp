// SPDX-License-Identifier: MIT
// The in-game menus and the navigation out of the game scene.
#include "app_shell/app_delegate.h"
#include "level_play/game_scene_manager.h"
#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/audio_switches.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"

// Shows and hides the in-game panels and leaves the scene by loading another. Pausing, running out
// of time and the rating popup stop the clock through the time scale, so the exits that replace
// the scene set it back to 1 first. A reload from the pause menu also sets this static flag, which
// outlives the scene object until showPendingInterstitial clears it in the next start.
int GameSceneManager::ispauseReload = 0;

void GameSceneManager::openPauseMenu() {
  engine().setTimeScale(0.f);
  tr::setActive(pauseMenuPanel, true);
  // loadLastSaveAction puts the car back here; the placement has its own key, apart from the one a
  // revive restores.
  saveLastCheckPoint();
  tr::setActive(bg_music, false);
  runState().game_is_paused = true;
}

void GameSceneManager::closePauseMenu() {
  engine().setTimeScale(1.f);
  tr::setActive(pauseMenuPanel, false);
  if (audioSwitches().music) tr::setActive(bg_music, true);
  runState().game_is_paused = false;
}

void GameSceneManager::openGameOverMenu() {
  // The revive ring counts currentValue up to 100, so an offer that ran out brings an ad, while a
  // revive that failed at 40 opens the panel without one.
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
  // Noted only when an ad is ready now, so the reloaded scene does not ask for one otherwise.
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
  // With 10 levels, a stored 9 becomes 10 and a stored 10 stays.
  if (level < levels.count()) tr::Prefs::setInt(pref::kLevelNo, level + 1);
}
