// SPDX-License-Identifier: MIT
// The game scene's start-up, its per-frame work and its answer to the app going to the
// background.
#include <cmath>

#include "app_shell/app_delegate.h"
#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "level_play/time_manager.h"
#include "menus/drag_handler.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/saturate.h"
#include "run_state/audio_switches.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"

using tr::Prefs;

namespace {

// Child `index` of a list object, or nullptr.
tr::GameObject* levelChild(const tr::ObjectRef& list, int index) {
  tr::GameObject* l = list.get();
  // The sign test comes before the cast because a stored level of 0 gives index -1, which as a
  // std::size_t would become a huge number.
  return l && index >= 0 ? l->child(static_cast<std::size_t>(index)) : nullptr;
}

}  // namespace

void GameSceneManager::start() {
  currentValue = 0.f;
  speed = 1.f;
  activateChosenCar();
  beginRun();
  getManagers();
  GettingDefaults();
  toggleSteeringOptions(true);
  showThrottleSetup();
  if (appDelegate* a = appdel.get(); a && a->bannerView) a->bannerView->hide();

  const int index = tr::subSaturated(runState().levelNo, 1);  // a stored value may be anything
  tr::GameObject* checkpointSet = showLevelMarkers(index);
  placeAtStart(index);
  if (audioSwitches().music) tr::setActive(bg_music.get(), true);
  engine().analytics().logEvent("Start", "level", levelLabel());
  showCityGuidance(index);
  FreeOrTimeMode();
  if (runState().mode == 2) Prefs::setInt(pref::kLastLevel, runState().levelNo);
  timeValue(index);
  HideFreeRideElements(
      {checkpointSet, arrowPoint, cityCheckpoint, timerbtn, trafficLights, cityWrongPoints});
  showPendingInterstitial();
}

void GameSceneManager::activateChosenCar() {
  const int carIndex = Prefs::getInt(pref::kCarSpawnIndex);
  // An index outside the list activates no car. Later steps such as getManagers and placeCar test
  // for a missing car, so start can still run to its end.
  if (carIndex >= 0 && carIndex < static_cast<int>(carList.size())) {
    car = carList[static_cast<std::size_t>(carIndex)];
    tr::setActive(car.get(), true);
  } else {
    tr::log::error("GameScene: \"carSpawnIndex\" " + std::to_string(carIndex) +
                   " is not a car of the list; the scene starts without a car");
  }
}

void GameSceneManager::beginRun() {
  // Every class-wide value of the level starts from its initialiser; then the level's own.
  RunState& run = runState();
  // Replacing the whole struct clears what the last run left behind, such as levelcompleted and
  // progressbutton. The assignments below must come after it or they would be wiped, and the rules
  // lookup needs both levelNo and mode.
  run = RunState{};
  run.levelNo = Prefs::getInt(pref::kLevelNo);
  run.mode = LocalStorage::getMode();
  run.level = levels.forRun(run.levelNo, run.mode);
}

tr::GameObject* GameSceneManager::showLevelMarkers(int index) {
  // A scene without a marker list passes silently; the error is for a list that has no child for
  // this level.
  if (checkPoints && !levelChild(checkPoints, index)) {
    tr::log::error("GameScene: \"LevelNo\" " + std::to_string(runState().levelNo) +
                   " has no markers in this scene; it starts without them");
  }
  tr::GameObject* checkpointSet = levelChild(checkPoints, index);
  tr::setActive(checkpointSet, true);
  tr::GameObject* restartSet = levelChild(restartingPoints, index);
  restartingPoints_No = restartSet ? restartSet->child(0) : nullptr;
  return checkpointSet;
}

void GameSceneManager::placeAtStart(int index) {
  tr::GameObject* startSet = levelChild(initialPoints, index);
  tr::GameObject* startPoint = startSet ? startSet->child(0) : nullptr;
  if (runState().mode == 1) carInitialPosition_FreeRide(index, startPoint);
  if (runState().mode == 2) carInitialPosition_Final(index, startPoint);
  // Saved after the car has been placed, so a revive before any later save returns it to the start
  // point.
  saveLastCheckPointOnGameOver();
}

void GameSceneManager::showCityGuidance(int index) {
  arrowPoint = levelChild(arrowPoints, index);
  tr::setActive(arrowPoint.get(), true);
  cityCheckpoint = levelChild(cityCheckPoints, index);
  tr::setActive(cityCheckpoint.get(), true);
  // The field holds the list of all levels before this line and this level's own set after it, so
  // the method can run only once per scene: a second call would search for the level inside that
  // set.
  cityWrongPoints = levelChild(cityWrongPoints, index);
  tr::setActive(cityWrongPoints.get(), true);
}

void GameSceneManager::showPendingInterstitial() {
  // The flag is cleared only once a delegate has been asked for the ad; without one the request
  // stays pending for a later start.
  if (ispauseReload == 1 && appdel) {
    appdel->showInterstitialAd();
    ispauseReload = 0;
  }
}

void GameSceneManager::getManagers() {
  if (tr::GameObject* a = engine().find("Appdelegate")) {
    appdel = a->getComponent<appDelegate>();
    if (appDelegate* d = appdel.get()) audio_obj = d->audio_obj;
  }
  if (tr::GameObject* t = engine().find("TimeManager")) {
    timeManagerClass = t->getComponent<timeManager>();
  }
  // The menu music object comes from the delegate fetched above, so this has to follow that
  // lookup.
  if (tr::GameObject* music = audio_obj.get()) music->setActive(false);
  tr::GameObject* c = car.get();
  vehicleController = c ? c->getComponent<tr::CarController>() : nullptr;
  chaseCamera = c ? c->getComponentInChildren<tr::CarCamera>(true) : nullptr;
  if (tr::CarController* v = vehicleController.get()) {
    fuelClass = v->fuel;
    inputStates = v;
  }
}

void GameSceneManager::FreeOrTimeMode() {
  switch (LocalStorage::getMode()) {
    // Mode 1 is a free ride and mode 2 a numbered level; any other stored value switches on no
    // environment here.
    case 1:
      FreeRideActiveEnvironment();
      break;
    case 2:
      ActiveEnvironment();
      break;
    default:
      break;
  }
}

void GameSceneManager::HideFreeRideElements(std::initializer_list<tr::ObjectRef> objects) {
  if (LocalStorage::getMode() != 1) return;
  for (const tr::ObjectRef& o : objects) tr::setActive(o.get(), false);
}

void GameSceneManager::timerbtnActiveorNot() {
  if (LocalStorage::getMode() == 2) tr::setActive(timerbtn.get(), true);
}

bool GameSceneManager::helpPanelShowing() const {
  return tr::activeInHierarchy(helpPanal);
}

// Moves the chase camera between 4.2 and 6.3: closer when the car is slow, further back when it is
// faster than 3. Closing the full range takes about 53 frames at 0.04, opening it 420 frames at
// 0.005.
void GameSceneManager::easeCameraDistance() {
  tr::CarCamera* cam = chaseCamera.get();
  tr::CarController* v = vehicleController.get();
  if (!cam || !v) return;
  const float fv = v->ForwardVelocity();
  const bool handbrakeFull = tr::CarInput::handbrakevalue == 1.f;
  // Per frame on purpose: the steps are the game's, not scaled by frame time.
  if (fv <= 3.f && !isRev && !helpPanelShowing() && !runState().levelcompleted) {
    if (!handbrakeFull && cam->distance > 4.2f) cam->distance -= 0.04f;
  } else if (fv > 3.f && !isRev && !helpPanelShowing()) {
    if (cam->distance < 6.3f) cam->distance += 0.005f;
  }
  // Runs in addition to the branches above, and also in reverse view. Above speed 3 with a full
  // handbrake the two steps combine to 0.005 - 0.02, so the camera still closes in by 0.015 a
  // frame.
  if (fv >= 0.f && handbrakeFull && cam->distance > 4.2f) cam->distance -= 0.02f;
}

void GameSceneManager::update() {
  if (isReviveShown) advanceReviveRing();
  easeCameraDistance();
  handleDesktopKeys();
  if (backKeyHeld()) {
    if (pauseAllowed()) openPauseMenu();
    // The sound matching is skipped for as long as the back key counts as held.
    return;
  }
  matchGameOverSound();
}

void GameSceneManager::onApplicationPause(bool paused) {
  if (paused && pauseAllowed()) {
    openPauseMenu();
  } else if (resumegame) {
    closePauseMenu();
  }
}

bool GameSceneManager::pauseAllowed() const {
  return !runState().levelcompleted && !helpPanelShowing() && !tr::activeInHierarchy(outofTime);
}

void GameSceneManager::handleDesktopKeys() {
  // Desktop players work the reverse lever and the headlights by their keys (R and H unless
  // rebound). The reverse key moves the lever as a swipe would, so the lever on screen always
  // shows the gear. While the game is stopped (the pause menu, or another panel that stops the
  // clock) both keys do nothing, as a finger cannot reach the buttons under the panel either.
  tr::Input& in = engine().input();
  const bool stopped = engine().time().timeScale <= 0.f || tr::activeInHierarchy(pauseMenuPanel);
  // The lever's own switches decide, not whether it shows: on a desktop the touch controls stay
  // hidden while the keys drive, and the reverse key works the lever all the same.
  tr::GameObject* rev = reverseBtnObj.get();
  tr::GameObject* revSetup = acc_with_rev_obj.get();
  const bool leverInUse = rev && rev->activeSelf() && (!revSetup || revSetup->activeSelf());
  if (!stopped && in.actionDown(tr::Action::Reverse) && leverInUse) {
    if (auto* lever = reverseBtnObj->getComponent<DragHandler>()) {
      lever->shift();
    } else {
      reverseBtnAction();
    }
  }
  if (!stopped && in.actionDown(tr::Action::Headlights)) headlightBtnAction();
}

bool GameSceneManager::backKeyHeld() const {
  // The device back key on a phone, Escape on a desktop, and the pause keys, while the game
  // runs.
  tr::Engine& e = engine();
  const tr::Input& in = e.input();
  return (in.heldOrTapped(tr::Key::Escape) || in.actionHeldOrTapped(tr::Action::Pause)) &&
         e.time().timeScale > 0.f;
}

void GameSceneManager::matchGameOverSound() {
  if (tr::activeInHierarchy(gameOverPanel)) {
    tr::setActive(bg_music.get(), false);
    if (audioSwitches().sound) tr::setActive(game_over_sound_obj.get(), true);
  } else if (audioSwitches().sound) {
    tr::setActive(game_over_sound_obj.get(), false);
  }
}
