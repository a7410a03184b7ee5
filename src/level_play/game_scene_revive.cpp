// SPDX-License-Identifier: MIT
// The revive offer after a crash, and the saved car placements a revive or "load last save"
// restores.
#include "app_shell/app_delegate.h"
#include "level_play/fail_cause_line.h"
#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "run_state/saved_texts.h"

bool GameSceneManager::failRun(FailCause cause) {
  // Every volume of the car that meets a failure zone reports it, and zones overlap: the first
  // report decides, and the rest of the same failure log nothing and offer nothing again.
  if (isRunFailed) return false;
  isRunFailed = true;
  for (const tr::Ref<tr::Text>* line : {&gameOverCauseText, &reviveCauseText}) {
    if (tr::Text* t = line->get()) t->text = failCauseLine(cause);
  }
  isReviveButtonShown();
  return true;
}

void GameSceneManager::isReviveButtonShown() {
  if (engine().application().isPhone()) {
    // Without a delegate (a scene started alone) there is no video to offer: the run still
    // ends on the game-over menu, never on nothing at all.
    if (appDelegate* a = appdel.get()) {
      if (a->isRewardedVideoLoaded()) {
        showReviveBtn();
        return;
      }
      a->loadRewardVideoAd();
      a->showInterstitialAd();
    }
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
  isRunFailed = false;  // the car drives again: its next failure is a new one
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
