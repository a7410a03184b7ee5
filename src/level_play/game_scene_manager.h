// SPDX-License-Identifier: MIT
#pragma once
// The game scene controller, on the scene object "GameSceneManager".
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include "app_shell/app_delegate.h"
#include "level_play/game_scene_fields.h"
#include "level_play/time_manager.h"
#include "run_state/game_scene_port.h"
#include "run_state/level_rules.h"

// Controls a level scene: it sets the level up at the start, runs per-frame work, and handles the
// menus, the revive offer, the saved placements and the driving controls. Its state lives in the
// five field structs it inherits, which its methods share. Track code reaches it through
// GameScenePort, whose overrides return parts of that state or trigger an action. The describe
// functions register fields and operations by name, so they can also be reached without a C++
// call. Preferences hold the control choices, and separate methods store a choice and apply it to
// the panels.
class GameSceneManager : public tr::WithSurface<GameSceneManager>,
                         public GameSceneLevelContent,
                         public GameScenePanels,
                         public GameSceneFound,
                         public GameSceneRunFields,
                         public GameSceneControls,
                         public GameScenePort {
 public:
  static constexpr const char* kType = "GameSceneManager";

  // Set by a restart from the pause menu when an interstitial is ready: the next start shows it.
  static int ispauseReload;

  // The start and each frame.
  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;

  void getManagers();
  void FreeOrTimeMode();
  // Callers pass a braced list. Its backing array lasts only as long as the call, so the list
  // itself must not be stored for later.
  void HideFreeRideElements(std::initializer_list<tr::ObjectRef> objects);
  void timerbtnActiveorNot();

  // Placement at the start and the level's environment.
  void carInitialPosition_Final(int levelOpen, tr::GameObject* startPoint);
  void carInitialPosition_FreeRide(int levelOpen, tr::GameObject* startPoint);
  void ActiveEnvironment();
  void FreeRideActiveEnvironment();
  void timeValue(int level);

  // Passenger drop-off and the reverse view.
  void setPassengerInCar() override;
  void setPassengerReachedDestination() override;
  void reverseCamera() override;
  void backCamera() override;
  void reverseBtnAction() override;

  // In-game menus and navigation.
  void openPauseMenu();
  void closePauseMenu();
  void openGameOverMenu();
  void closeGameOverMenu();
  void openTimeOverMenu();
  void openCompleteGameMenu() override;
  // Not an override, unlike openCompleteGameMenu, so it is called on the controller itself or by
  // its registered name.
  void openCompleteGameMenu1();
  void closeCompleteGameMenu();
  void openRateUsMenu();
  void reloadGameScene();
  void reloadpauseGame();
  void loadIndexScene();
  void loadLevelScene();
  void loadFreeRideScene();
  void Continue();

  // Revive and saved placements.
  bool failRun(FailCause cause) override;
  // Returns nothing, although the name reads like a question, so a caller can't use it as a test.
  void isReviveButtonShown();
  void showReviveBtn() override;
  void hideReviveBtn();
  void reviveBtnAction();
  void successReviveAction();
  void failedReviveAction();
  void saveLastCheckPoint();
  void saveLastCheckPointOnGameOver() override;
  void loadLastCheckPointIfAny(int no);
  void loadLastSaveAction();

  // Feedback mail and the store page.
  void SendEmail();
  // Works byte by byte and writes lower-case hex: "A+b c" becomes "A%2bb%20c", and a two-byte
  // UTF-8 letter becomes two escapes. SendEmail escapes the subject and the body separately before
  // joining them, so that an "&" inside either can't end its field of the mail link.
  static std::string MyEscapeURL(const std::string& url);
  void OnClickRateUs();
  void OnClickGmailLink();

  // Driving controls, and the help panel's OK.
  void GettingDefaults() override;
  // Applies the stored throttle choice to the two panels without changing it, so repeated calls
  // give the same result.
  void showThrottleSetup() override;
  // Swaps the stored 0 and 1. The value is read once before both tests, so a 0 just stored as 1 is
  // not turned straight back. The panels change only when GettingDefaults runs.
  void SettingDefaults();
  // With islaunch true it only raises a stored 0 to 1; otherwise 1 becomes 0 and another value
  // becomes 1. It writes the preference alone, and showThrottleSetup brings the panels into line.
  void toggleSteeringOptions(bool islaunch);
  // Stores first and shows second, because showThrottleSetup reads the preference back: from 1,
  // the store makes it 0 and acc_with_rev_obj appears.
  void toggleSteeringFromButton();
  // Goes from kStandard to kTilt, and from another type back to kStandard. The throttle panels are
  // touched only on the way back, and without an input object nothing happens.
  void tiltSettingsBtnAction();
  // Each press clears the low beam and flips the high beam. From low beam alone, the first press
  // gives high beam alone and the second leaves both off.
  void headlightBtnAction();
  // Only ever sets the run state's flag to true, so a second call changes nothing.
  void helppanalshowornot();

  // The base calls need their struct names: this describe hides the inherited ones, and an
  // unqualified call would come back here.
  static void describe(auto& s) {
    // Static, so it goes through classField with a plain pointer instead of a member pointer. Its
    // value outlives the controller, which lets a restart leave a message for the next start.
    s.classField("ispauseReload", &ispauseReload);
    GameSceneLevelContent::describe(s);
    GameScenePanels::describe(s);
    GameSceneFound::describe(s);
    GameSceneRunFields::describe(s);
    GameSceneControls::describe(s);
    describeLevelOperations(s);
    describeMenuOperations(s);
    describeReviveOperations(s);
    describeDrivingOperations(s);
  }

  // The start-up and the level's set-up.
  static void describeLevelOperations(auto& s) {
    // Taking a method's address this way works while its name has no overload; a second method of
    // the same name would make the line ambiguous.
    s.op("getManagers", &GameSceneManager::getManagers);
    s.op("FreeOrTimeMode", &GameSceneManager::FreeOrTimeMode);
    s.op("timerbtnActiveorNot", &GameSceneManager::timerbtnActiveorNot);
    s.op("ActiveEnvironment", &GameSceneManager::ActiveEnvironment);
    s.op("FreeRideActiveEnvironment", &GameSceneManager::FreeRideActiveEnvironment);
    s.op("timeValue", &GameSceneManager::timeValue);
    s.op("helppanalshowornot", &GameSceneManager::helppanalshowornot);
  }

  // The in-game menus and navigation, the feedback mail and the store page.
  static void describeMenuOperations(auto& s) {
    s.op("openPauseMenu", &GameSceneManager::openPauseMenu);
    s.op("closePauseMenu", &GameSceneManager::closePauseMenu);
    s.op("openGameOverMenu", &GameSceneManager::openGameOverMenu);
    s.op("closeGameOverMenu", &GameSceneManager::closeGameOverMenu);
    s.op("openTimeOverMenu", &GameSceneManager::openTimeOverMenu);
    s.op("openCompleteGameMenu", &GameSceneManager::openCompleteGameMenu);
    s.op("openCompleteGameMenu1", &GameSceneManager::openCompleteGameMenu1);
    s.op("closeCompleteGameMenu", &GameSceneManager::closeCompleteGameMenu);
    s.op("openRateUsMenu", &GameSceneManager::openRateUsMenu);
    s.op("reloadGameScene", &GameSceneManager::reloadGameScene);
    s.op("reloadpauseGame", &GameSceneManager::reloadpauseGame);
    s.op("loadIndexScene", &GameSceneManager::loadIndexScene);
    s.op("loadLevelScene", &GameSceneManager::loadLevelScene);
    s.op("loadFreeRideScene", &GameSceneManager::loadFreeRideScene);
    s.op("Continue", &GameSceneManager::Continue);
    s.op("SendEmail", &GameSceneManager::SendEmail);
    s.op("OnClickRateUs", &GameSceneManager::OnClickRateUs);
    s.op("OnClickGmailLink", &GameSceneManager::OnClickGmailLink);
  }

  // The revive offer and the saved placements it restores.
  static void describeReviveOperations(auto& s) {
    s.op("isReviveButtonShown", &GameSceneManager::isReviveButtonShown);
    s.op("showReviveBtn", &GameSceneManager::showReviveBtn);
    s.op("hideReviveBtn", &GameSceneManager::hideReviveBtn);
    s.op("reviveBtnAction", &GameSceneManager::reviveBtnAction);
    s.op("successReviveAction", &GameSceneManager::successReviveAction);
    s.op("failedReviveAction", &GameSceneManager::failedReviveAction);
    s.op("saveLastCheckPoint", &GameSceneManager::saveLastCheckPoint);
    s.op("saveLastCheckPointOnGameOver", &GameSceneManager::saveLastCheckPointOnGameOver);
    s.op("loadLastCheckPointIfAny", &GameSceneManager::loadLastCheckPointIfAny);
    s.op("loadLastSaveAction", &GameSceneManager::loadLastSaveAction);
  }

  // The driving controls, the passenger drop-off and the reverse view.
  static void describeDrivingOperations(auto& s) {
    s.op("GettingDefaults", &GameSceneManager::GettingDefaults);
    s.op("showThrottleSetup", &GameSceneManager::showThrottleSetup);
    s.op("SettingDefaults", &GameSceneManager::SettingDefaults);
    s.op("toggleSteeringOptions", &GameSceneManager::toggleSteeringOptions);
    s.op("toggleSteeringFromButton", &GameSceneManager::toggleSteeringFromButton);
    s.op("tiltSettingsBtnAction", &GameSceneManager::tiltSettingsBtnAction);
    s.op("headlightBtnAction", &GameSceneManager::headlightBtnAction);
    // This method is virtual, and a call through its member pointer still reaches the override of
    // the object's actual type.
    s.op("setPassengerInCar", &GameSceneManager::setPassengerInCar);
    s.op("setPassengerReachedDestination", &GameSceneManager::setPassengerReachedDestination);
    s.op("reverseCamera", &GameSceneManager::reverseCamera);
    s.op("backCamera", &GameSceneManager::backCamera);
    s.op("reverseBtnAction", &GameSceneManager::reverseBtnAction);
  }

  // The level table, handed over by the scene builder; the start puts the row being played into
  // the run state.
  LevelTable levels;

  // The track's view of the controller.
  tr::CarController* vehicle() const override { return vehicleController.get(); }
  // The port getters resolve their references at each call and hand out raw pointers, so callers
  // check for null and don't take ownership.
  tr::CarInput* carInput() const override { return desktopInput.get(); }
  tr::GameObject* playerCar() const override { return car.get(); }
  bool terminalMenuUp() const override { return isHome; }
  bool passengerInCar() const override { return isPassengerInCar; }
  bool passengerDelivered() const override { return hasPassengerReachedDestination; }
  tr::GameObject* part(Part which) const override;

 private:
  // The steps of the start.
  void activateChosenCar();
  void beginRun();
  tr::GameObject* showLevelMarkers(int index);
  void placeAtStart(int index);
  void showCityGuidance(int index);
  void showPendingInterstitial();
  // The steps of a frame.
  bool pauseAllowed() const;
  void handleDesktopKeys();
  bool backKeyHeld() const;
  void matchGameOverSound();

  void placeCar(tr::GameObject* startPoint, const LevelRules& rules);
  // Returns the reference member itself, not a copy, so assigning through the result changes the
  // controller's field.
  tr::ObjectRef& environmentObject(Environment env);
  // The ring's position is kept in currentValue, from 0 to 100, so it carries over from one call
  // to the next.
  void advanceReviveRing();
  void easeCameraDistance();
  bool helpPanelShowing() const;
  void setThrottleDirection(float direction);
  void setCameraView(bool reverse);
  void logLeft();
};
