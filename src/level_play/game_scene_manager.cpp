#include "level_play/game_scene_manager.h"

#include "platform/prefs.h"

using tr::Prefs;

bool GameSceneManager::progressbutton = false;
bool GameSceneManager::game_is_paused = false;
bool GameSceneManager::isWrongtittleShow = false;
bool GameSceneManager::isgrounded = false;
bool GameSceneManager::isHelppanalshown = false;
int GameSceneManager::ispauseReload = 0;

namespace {
void show(const tr::ObjectRef& r, bool on) {
  if (tr::GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

void GameSceneManager::GettingDefaults() {
  switch (Prefs::getInt("Default")) {
    case 0:
      show(steeringWheelObj, false);
      show(steeringButtonsObj, true);
      show(steeringWheelObj_icon, true);
      show(steeringButtonsObj_icon, false);
      break;
    case 1:
      show(steeringButtonsObj, false);
      show(steeringWheelObj, true);
      show(steeringButtonsObj_icon, true);
      show(steeringWheelObj_icon, false);
      break;
    default:
      break;
  }
}

void GameSceneManager::SettingDefaults() {
  int d = Prefs::getInt("Default");
  if (d == 0) Prefs::setInt("Default", 1);
  if (d == 1) Prefs::setInt("Default", 0);
}

void GameSceneManager::toggleSteeringOptions(bool islaunch) {
  int v = Prefs::getInt("toggleSteeringOptions");
  if (islaunch) {
    if (v == 0) Prefs::setInt("toggleSteeringOptions", 1);
  } else {
    Prefs::setInt("toggleSteeringOptions", v == 1 ? 0 : 1);
  }
}

void GameSceneManager::toggleSteeringFromButton() {
  toggleSteeringOptions(false);
}

void GameSceneManager::tiltSettingsBtnAction() {
  tr::CarInput* input = desktopInput.get();
  if (!input) return;
  if (input->inputType != tr::CarInput::kStandard) {
    input->inputType = tr::CarInput::kStandard;
    toggleSteeringOptions(true);
    show(acc_with_rev_obj, true);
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
  isHelppanalshown = true;
}

void GameSceneManager::describe(tr::Members& m) {
  m.field("steeringWheelObj", steeringWheelObj);
  m.field("steeringButtonsObj", steeringButtonsObj);
  m.field("steeringWheelObj_icon", steeringWheelObj_icon);
  m.field("steeringButtonsObj_icon", steeringButtonsObj_icon);
  m.field("acc_with_back_obj", acc_with_back_obj);
  m.field("acc_with_rev_obj", acc_with_rev_obj);
  m.field("throlleBtnObj", throlleBtnObj);
  m.field("reverseBtnObj", reverseBtnObj);
  m.field("desktopInput", desktopInput);
  m.field("inputStates", inputStates);
  m.field("fuelClass", fuelClass);
  m.op("GettingDefaults", [this] { GettingDefaults(); });
  m.op("SettingDefaults", [this] { SettingDefaults(); });
  m.op("toggleSteeringOptions", [this](int islaunch) { toggleSteeringOptions(islaunch != 0); });
  m.op("toggleSteeringFromButton", [this] { toggleSteeringFromButton(); });
  m.op("tiltSettingsBtnAction", [this] { tiltSettingsBtnAction(); });
  m.op("headlightBtnAction", [this] { headlightBtnAction(); });
  m.op("helppanalshowornot", [this] { helppanalshowornot(); });
}

void GameSceneManager::resetClassFlags() {
  progressbutton = false;
  game_is_paused = false;
  isWrongtittleShow = false;
  isgrounded = false;
  isHelppanalshown = false;
  ispauseReload = 0;
}

void GameSceneManager::registerClassFields() {
  tr::ClassFields::add("GameSceneManager::progressbutton", progressbutton);
  tr::ClassFields::add("GameSceneManager::game_is_paused", game_is_paused);
  tr::ClassFields::add("GameSceneManager::isWrongtittleShow", isWrongtittleShow);
  tr::ClassFields::add("GameSceneManager::isgrounded", isgrounded);
  tr::ClassFields::add("GameSceneManager::isHelppanalshown", isHelppanalshown);
  tr::ClassFields::add("GameSceneManager::ispauseReload", ispauseReload);
}
