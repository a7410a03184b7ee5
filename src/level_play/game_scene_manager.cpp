/*
 * Handles the steering, throttle, tilt and headlight buttons and publishes the controller's fields
 * and operations by name. The steering and throttle choices live in the preferences:
 * SettingDefaults and toggleSteeringOptions write them, and GettingDefaults reads the steering
 * choice back and switches the widgets to match. Writing a choice therefore does not by itself
 * change what is on screen. Tilt and headlights act directly on the input and car components
 * instead. Flags that belong to the class rather than to one controller are registered separately
 * from the instance members.
 */
#include "level_play/game_scene_manager.h"

#include "app_shell/app_delegate.h"
#include "level_play/time_manager.h"

#include "platform/prefs.h"

using tr::Prefs;

// These are static, so the initial values apply once per process. Creating a new controller on a
// scene load does not reset them.
bool GameSceneManager::progressbutton = false;
bool GameSceneManager::game_is_paused = false;
bool GameSceneManager::isWrongtittleShow = false;
bool GameSceneManager::isgrounded = false;
bool GameSceneManager::isHelppanalshown = false;
int GameSceneManager::ispauseReload = 0;

// Shows the steering control stored under "Default" and the icon of the other one. It only reads
// the preference, so it can be called again at any time to bring the widgets back in line.
void GameSceneManager::GettingDefaults() {
  switch (Prefs::getInt("Default")) {
    case 0:
      tr::setActive(steeringWheelObj, false);
      tr::setActive(steeringButtonsObj, true);
      tr::setActive(steeringWheelObj_icon, true);
      tr::setActive(steeringButtonsObj_icon, false);
      break;
    // With 1 stored, the wheel and the buttons' icon are shown, and the buttons and the wheel's
    // icon are hidden.
    case 1:
      tr::setActive(steeringButtonsObj, false);
      tr::setActive(steeringWheelObj, true);
      tr::setActive(steeringButtonsObj_icon, true);
      tr::setActive(steeringWheelObj_icon, false);
      break;
    // A value other than 0 or 1 leaves all four objects as they were.
    default:
      break;
  }
}

// Swaps the stored choice between 0 and 1 and touches no widget; GettingDefaults has to run
// afterwards for the change to be seen.
void GameSceneManager::SettingDefaults() {
  // Read once, before both tests. Reading it again for the second test would turn a stored 0 into
  // 1 and straight back into 0.
  int d = Prefs::getInt("Default");
  if (d == 0) Prefs::setInt("Default", 1);
  if (d == 1) Prefs::setInt("Default", 0);
}

// With islaunch true this makes sure the option is on; with false it flips it. Only the preference
// changes.
void GameSceneManager::toggleSteeringOptions(bool islaunch) {
  int v = Prefs::getInt("toggleSteeringOptions");
  if (islaunch) {
    // Only a 0 is raised to 1, and any other stored value is kept, so repeated launch calls have
    // no further effect.
    if (v == 0) Prefs::setInt("toggleSteeringOptions", 1);
  } else {
    // A 1 becomes 0 and everything else becomes 1, so a stray 2 settles at 1 on the first press
    // and alternates from then on.
    Prefs::setInt("toggleSteeringOptions", v == 1 ? 0 : 1);
  }
}

// Passing false selects the flip; true would leave a stored 1 unchanged, and the button would seem
// dead.
void GameSceneManager::toggleSteeringFromButton() {
  toggleSteeringOptions(false);
}

void GameSceneManager::tiltSettingsBtnAction() {
  tr::CarInput* input = desktopInput.get();
  // Leaves before anything is written, so without an input component the throttle preference stays
  // unchanged too.
  if (!input) return;
  // Tested against kStandard rather than kTilt, so an input type other than these two also goes
  // back to standard on the first press.
  if (input->inputType != tr::CarInput::kStandard) {
    input->inputType = tr::CarInput::kStandard;
    // The launch form, so coming back from tilt turns the option on and never flips it off.
    toggleSteeringOptions(true);
    tr::setActive(acc_with_rev_obj, true);
  } else {
    input->inputType = tr::CarInput::kTilt;
  }
}

// Switches the high beam and puts out the low beam on each press. Starting with low on and high
// off, the first press gives high only and the second leaves both off; it does not return to low.
void GameSceneManager::headlightBtnAction() {
  // This local hides the member car, which is the scene object. Inside this method car means the
  // controller component that holds the lights.
  tr::CarController* car = inputStates.get();
  if (!car) return;
  car->lowBeam = false;
  car->highBeam = !car->highBeam;
}

// Sets a class-wide flag, so the answer outlasts this controller. Repeated calls change nothing,
// and there is no way back to false through this method.
void GameSceneManager::helppanalshowornot() {
  isHelppanalshown = true;
}

// Registers instance fields first, then operations. The lambdas capture this, so an operation may
// only be called while the controller is alive. Adding a member to the class does not publish it;
// it needs its own line here.
void GameSceneManager::describe(tr::Members& m) {
  m.field("carList", carList);
  m.field("checkPoints", checkPoints);
  m.field("initialPoints", initialPoints);
  m.field("restartingPoints", restartingPoints);
  m.field("arrowPoints", arrowPoints);
  m.field("cityCheckPoints", cityCheckPoints);
  m.field("cityWrongPoints", cityWrongPoints);
  m.field("arrowPoint", arrowPoint);
  m.field("cityCheckpoint", cityCheckpoint);
  m.field("mountainEnvironment", mountainEnvironment);
  m.field("cityEnvironment", cityEnvironment);
  m.field("countryEnvironment", countryEnvironment);
  m.field("trafficCars", trafficCars);
  m.field("trafficLights", trafficLights);
  m.field("timerbtn", timerbtn);
  m.field("timerText", timerText);
  m.field("helpPanal", helpPanal);
  m.field("helpText", helpText);
  m.field("levelno", levelno);
  m.field("outofTime", outofTime);
  m.field("pauseMenuPanel", pauseMenuPanel);
  m.field("gameOverPanel", gameOverPanel);
  m.field("gameCompletePanel", gameCompletePanel);
  m.field("gameCompletePanel1", gameCompletePanel1);
  m.field("RatePopup", RatePopup);
  m.field("reviveBtn", reviveBtn);
  m.field("otherRadialImage", otherRadialImage);
  m.field("levelCompleteText", levelCompleteText);
  m.field("levelCompleteText1", levelCompleteText1);
  m.field("coinButtonUI", coinButtonUI);
  m.field("coinButtonUI1", coinButtonUI1);
  m.field("coinstext", coinstext);
  m.field("coinstext1", coinstext1);
  m.field("bg_music", bg_music);
  m.field("game_over_sound_obj", game_over_sound_obj);
  m.field("trafficSignalBreak", trafficSignalBreak);
  m.field("appdel", appdel);
  m.field("audio_obj", audio_obj);
  m.field("timeManagerClass", timeManagerClass);
  m.field("vehicleController", vehicleController);
  m.field("car", car);
  m.field("restartingPoints_No", restartingPoints_No);
  m.field("isReviveShown", isReviveShown);
  m.field("currentValue", currentValue);
  m.field("speed", speed);
  m.field("isRev", isRev);
  m.field("isHome", isHome);
  m.field("resumegame", resumegame);
  m.field("checkpointStr", checkpointStr);
  m.field("isPassengerInCar", isPassengerInCar);
  m.field("hasPassengerReachedDestination", hasPassengerReachedDestination);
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
  // The flag arrives as an int and any non-zero value counts as true: 0 flips the option, while 1
  // or 2 takes the launch path.
  m.op("toggleSteeringOptions", [this](int islaunch) { toggleSteeringOptions(islaunch != 0); });
  m.op("toggleSteeringFromButton", [this] { toggleSteeringFromButton(); });
  m.op("tiltSettingsBtnAction", [this] { tiltSettingsBtnAction(); });
  m.op("headlightBtnAction", [this] { headlightBtnAction(); });
  m.op("helppanalshowornot", [this] { helppanalshowornot(); });
  m.op("getManagers", [this] { getManagers(); });
  m.op("FreeOrTimeMode", [this] { FreeOrTimeMode(); });
  m.op("timerbtnActiveorNot", [this] { timerbtnActiveorNot(); });
  m.op("ActiveEnvironment", [this] { ActiveEnvironment(); });
  m.op("FreeRideActiveEnvironment", [this] { FreeRideActiveEnvironment(); });
  m.op("openPauseMenu", [this] { openPauseMenu(); });
  m.op("closePauseMenu", [this] { closePauseMenu(); });
  m.op("openGameOverMenu", [this] { openGameOverMenu(); });
  m.op("isReviveButtonShown", [this] { isReviveButtonShown(); });
  m.op("showReviveBtn", [this] { showReviveBtn(); });
  m.op("hideReviveBtn", [this] { hideReviveBtn(); });
  m.op("saveLastCheckPoint", [this] { saveLastCheckPoint(); });
  m.op("saveLastCheckPointOnGameOver", [this] { saveLastCheckPointOnGameOver(); });
  // One of the few operations with an argument; the level number is passed on unchecked, so range
  // handling is left to timeValue.
  m.op("timeValue", [this](int level) { timeValue(level); });
  m.op("setPassengerInCar", [this] { setPassengerInCar(); });
  m.op("setPassengerReachedDestination", [this] { setPassengerReachedDestination(); });
  m.op("reverseCamera", [this] { reverseCamera(); });
  m.op("backCamera", [this] { backCamera(); });
  m.op("reverseBtnAction", [this] { reverseBtnAction(); });
  m.op("closeGameOverMenu", [this] { closeGameOverMenu(); });
  m.op("openTimeOverMenu", [this] { openTimeOverMenu(); });
  m.op("openCompleteGameMenu", [this] { openCompleteGameMenu(); });
  m.op("openCompleteGameMenu1", [this] { openCompleteGameMenu1(); });
  m.op("closeCompleteGameMenu", [this] { closeCompleteGameMenu(); });
  m.op("openRateUsMenu", [this] { openRateUsMenu(); });
  m.op("reloadGameScene", [this] { reloadGameScene(); });
  m.op("reloadpauseGame", [this] { reloadpauseGame(); });
  m.op("loadIndexScene", [this] { loadIndexScene(); });
  m.op("loadLevelScene", [this] { loadLevelScene(); });
  m.op("loadFreeRideScene", [this] { loadFreeRideScene(); });
  m.op("Continue", [this] { Continue(); });
  m.op("reviveBtnAction", [this] { reviveBtnAction(); });
  m.op("successReviveAction", [this] { successReviveAction(); });
  m.op("failedReviveAction", [this] { failedReviveAction(); });
  m.op("loadLastSaveAction", [this] { loadLastSaveAction(); });
  m.op("SendEmail", [this] { SendEmail(); });
  m.op("OnClickRateUs", [this] { OnClickRateUs(); });
  m.op("OnClickGmailLink", [this] { OnClickGmailLink(); });
  m.op("loadLastCheckPointIfAny", [this](int no) { loadLastCheckPointIfAny(no); });
}

// Uses only static members, so it needs no controller object. The names carry the class prefix
// with "::", which sets them apart from the plain names used for instance fields.
void GameSceneManager::registerClassFields() {
  tr::ClassFields::add("GameSceneManager::progressbutton", progressbutton);
  tr::ClassFields::add("GameSceneManager::game_is_paused", game_is_paused);
  tr::ClassFields::add("GameSceneManager::isWrongtittleShow", isWrongtittleShow);
  tr::ClassFields::add("GameSceneManager::isgrounded", isgrounded);
  tr::ClassFields::add("GameSceneManager::isHelppanalshown", isHelppanalshown);
  tr::ClassFields::add("GameSceneManager::ispauseReload", ispauseReload);
}
