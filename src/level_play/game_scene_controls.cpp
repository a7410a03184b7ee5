// SPDX-License-Identifier: MIT
// The driving controls: buttons or steering wheel, tilt, the headlights; and the help panel's OK.
#include "level_play/game_scene_manager.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"

using tr::Prefs;

void GameSceneManager::GettingDefaults() {
  switch (Prefs::getInt(pref::kDefault)) {
    case 0:
      tr::setActive(steeringWheelObj, false);
      tr::setActive(steeringButtonsObj, true);
      tr::setActive(steeringWheelObj_icon, true);
      tr::setActive(steeringButtonsObj_icon, false);
      break;
    case 1:
      tr::setActive(steeringButtonsObj, false);
      tr::setActive(steeringWheelObj, true);
      tr::setActive(steeringButtonsObj_icon, true);
      tr::setActive(steeringWheelObj_icon, false);
      break;
    default:
      break;
  }
}

void GameSceneManager::SettingDefaults() {
  int d = Prefs::getInt(pref::kDefault);
  if (d == 0) Prefs::setInt(pref::kDefault, 1);
  if (d == 1) Prefs::setInt(pref::kDefault, 0);
}

void GameSceneManager::toggleSteeringOptions(bool islaunch) {
  int v = Prefs::getInt(pref::kToggleSteeringOptions);
  if (islaunch) {
    if (v == 0) Prefs::setInt(pref::kToggleSteeringOptions, 1);
  } else {
    Prefs::setInt(pref::kToggleSteeringOptions, v == 1 ? 0 : 1);
  }
}

// "toggleSteeringOptions" 1 (every level starts so) drives with the accelerator and brake
// panel; 0 with the throttle button and the reverse lever. One panel shows at a time.
void GameSceneManager::showThrottleSetup() {
  const bool pedals = Prefs::getInt(pref::kToggleSteeringOptions) != 0;
  tr::setActive(acc_with_back_obj, pedals);
  tr::setActive(acc_with_rev_obj, !pedals);
}

void GameSceneManager::toggleSteeringFromButton() {
  toggleSteeringOptions(false);
  showThrottleSetup();
}

void GameSceneManager::tiltSettingsBtnAction() {
  tr::CarInput* input = desktopInput.get();
  if (!input) return;
  if (input->inputType != tr::CarInput::kStandard) {
    input->inputType = tr::CarInput::kStandard;
    toggleSteeringOptions(true);
    // Back from tilt the throttle button and its lever drive, in place of the pedal panel.
    tr::setActive(acc_with_back_obj, false);
    tr::setActive(acc_with_rev_obj, true);
  } else {
    input->inputType = tr::CarInput::kTilt;
  }
}

void GameSceneManager::headlightBtnAction() {
  tr::CarController* car = inputStates.get();
  if (!car) return;
  car->lowBeam = false;
  car->highBeam = !car->highBeam;
}

void GameSceneManager::helppanalshowornot() {
  runState().isHelppanalshown = true;
}
