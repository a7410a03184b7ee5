#pragma once
// The game scene controller, on the scene object "GameSceneManager".
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include "app_shell/app_delegate.h"
#include "level_play/time_manager.h"
#include "run_state/game_scene_port.h"
#include "run_state/level_rules.h"

class GameSceneManager : public tr::WithSurface<GameSceneManager>, public GameScenePort {
 public:
  static constexpr const char* kType = "GameSceneManager";

  // Class-wide flags of the level being played; the scene start resets them.
  static int ispauseReload;

  // Per-level content: list objects whose child N − 1 belongs to level N.
  std::vector<tr::ObjectRef> carList;
  tr::ObjectRef checkPoints;
  tr::ObjectRef initialPoints;
  tr::ObjectRef restartingPoints;
  tr::ObjectRef arrowPoints;
  tr::ObjectRef cityCheckPoints;
  tr::ObjectRef cityWrongPoints;  // replaced at start by the level's own child
  tr::ObjectRef arrowPoint;
  tr::ObjectRef cityCheckpoint;
  tr::ObjectRef mountainEnvironment;
  tr::ObjectRef cityEnvironment;
  tr::ObjectRef countryEnvironment;
  tr::ObjectRef trafficCars;
  tr::ObjectRef trafficLights;

  // HUD and panels.
  tr::ObjectRef timerbtn;
  tr::Ref<tr::Text> timerText;
  tr::ObjectRef helpPanal;
  tr::Ref<tr::Text> helpText;
  tr::Ref<tr::Text> levelno;
  tr::ObjectRef outofTime;
  tr::ObjectRef pauseMenuPanel;
  tr::ObjectRef gameOverPanel;
  tr::ObjectRef gameCompletePanel;
  tr::ObjectRef gameCompletePanel1;
  tr::ObjectRef RatePopup;
  tr::ObjectRef reviveBtn;
  tr::Ref<tr::Image> otherRadialImage;
  tr::Ref<tr::Text> levelCompleteText;
  tr::Ref<tr::Text> levelCompleteText1;
  tr::ObjectRef coinButtonUI;
  tr::ObjectRef coinButtonUI1;
  tr::Ref<tr::Text> coinstext;
  tr::Ref<tr::Text> coinstext1;
  tr::ObjectRef bg_music;
  tr::ObjectRef game_over_sound_obj;
  tr::ObjectRef trafficSignalBreak;

  // Found when the scene starts.
  tr::Ref<appDelegate> appdel;
  tr::ObjectRef audio_obj;
  tr::Ref<timeManager> timeManagerClass;
  tr::Ref<tr::CarController> vehicleController;
  tr::Ref<tr::CarCamera> chaseCamera;  // the camera among the car's children

  // Run state.
  tr::ObjectRef car;
  tr::ObjectRef restartingPoints_No;
  bool isReviveShown = false;
  float currentValue = 0.f;  // revive ring, 0 … 100
  float speed = 1.f;
  bool isRev = false;
  bool isHome = false;  // a run-ending menu is showing
  bool resumegame = false;
  std::string checkpointStr;
  bool isPassengerInCar = false;
  bool hasPassengerReachedDestination = false;

  // Driving controls.
  tr::ObjectRef steeringWheelObj;
  tr::ObjectRef steeringButtonsObj;
  tr::ObjectRef steeringWheelObj_icon;
  tr::ObjectRef steeringButtonsObj_icon;
  tr::ObjectRef acc_with_back_obj;
  tr::ObjectRef acc_with_rev_obj;
  tr::ObjectRef throlleBtnObj;
  tr::ObjectRef reverseBtnObj;
  tr::Ref<tr::CarInput> desktopInput;
  tr::Ref<tr::CarController> inputStates;  // the car's input state, with its lights
  tr::Ref<tr::CarFuel> fuelClass;

  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;

  void getManagers();
  void FreeOrTimeMode();
  void HideFreeRideElements(std::initializer_list<tr::ObjectRef> objects);
  void timerbtnActiveorNot();

  // Per-level set-up.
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
  void reverseBtnAction();

  // In-game menus and navigation.
  void openPauseMenu();
  void closePauseMenu();
  void openGameOverMenu();
  void closeGameOverMenu();
  void openTimeOverMenu();
  void openCompleteGameMenu() override;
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
  void isReviveButtonShown() override;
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
  static std::string MyEscapeURL(const std::string& url);
  void OnClickRateUs();
  void OnClickGmailLink();

  void GettingDefaults() override;
  void SettingDefaults();
  void toggleSteeringOptions(bool islaunch);
  void toggleSteeringFromButton();
  void tiltSettingsBtnAction();
  void headlightBtnAction();
  void helppanalshowornot();

  static void describe(auto& s) {
    s.classField("ispauseReload", &ispauseReload);
    s.field("carList", &GameSceneManager::carList);
    s.field("checkPoints", &GameSceneManager::checkPoints);
    s.field("initialPoints", &GameSceneManager::initialPoints);
    s.field("restartingPoints", &GameSceneManager::restartingPoints);
    s.field("arrowPoints", &GameSceneManager::arrowPoints);
    s.field("cityCheckPoints", &GameSceneManager::cityCheckPoints);
    s.field("cityWrongPoints", &GameSceneManager::cityWrongPoints);
    s.field("arrowPoint", &GameSceneManager::arrowPoint);
    s.field("cityCheckpoint", &GameSceneManager::cityCheckpoint);
    s.field("mountainEnvironment", &GameSceneManager::mountainEnvironment);
    s.field("cityEnvironment", &GameSceneManager::cityEnvironment);
    s.field("countryEnvironment", &GameSceneManager::countryEnvironment);
    s.field("trafficCars", &GameSceneManager::trafficCars);
    s.field("trafficLights", &GameSceneManager::trafficLights);
    s.field("timerbtn", &GameSceneManager::timerbtn);
    s.field("timerText", &GameSceneManager::timerText);
    s.field("helpPanal", &GameSceneManager::helpPanal);
    s.field("helpText", &GameSceneManager::helpText);
    s.field("levelno", &GameSceneManager::levelno);
    s.field("outofTime", &GameSceneManager::outofTime);
    s.field("pauseMenuPanel", &GameSceneManager::pauseMenuPanel);
    s.field("gameOverPanel", &GameSceneManager::gameOverPanel);
    s.field("gameCompletePanel", &GameSceneManager::gameCompletePanel);
    s.field("gameCompletePanel1", &GameSceneManager::gameCompletePanel1);
    s.field("RatePopup", &GameSceneManager::RatePopup);
    s.field("reviveBtn", &GameSceneManager::reviveBtn);
    s.field("otherRadialImage", &GameSceneManager::otherRadialImage);
    s.field("levelCompleteText", &GameSceneManager::levelCompleteText);
    s.field("levelCompleteText1", &GameSceneManager::levelCompleteText1);
    s.field("coinButtonUI", &GameSceneManager::coinButtonUI);
    s.field("coinButtonUI1", &GameSceneManager::coinButtonUI1);
    s.field("coinstext", &GameSceneManager::coinstext);
    s.field("coinstext1", &GameSceneManager::coinstext1);
    s.field("bg_music", &GameSceneManager::bg_music);
    s.field("game_over_sound_obj", &GameSceneManager::game_over_sound_obj);
    s.field("trafficSignalBreak", &GameSceneManager::trafficSignalBreak);
    s.field("appdel", &GameSceneManager::appdel);
    s.field("audio_obj", &GameSceneManager::audio_obj);
    s.field("timeManagerClass", &GameSceneManager::timeManagerClass);
    s.field("vehicleController", &GameSceneManager::vehicleController);
    s.field("car", &GameSceneManager::car);
    s.field("restartingPoints_No", &GameSceneManager::restartingPoints_No);
    s.field("isReviveShown", &GameSceneManager::isReviveShown);
    s.field("currentValue", &GameSceneManager::currentValue);
    s.field("speed", &GameSceneManager::speed);
    s.field("isRev", &GameSceneManager::isRev);
    s.field("isHome", &GameSceneManager::isHome);
    s.field("resumegame", &GameSceneManager::resumegame);
    s.field("checkpointStr", &GameSceneManager::checkpointStr);
    s.field("isPassengerInCar", &GameSceneManager::isPassengerInCar);
    s.field("hasPassengerReachedDestination", &GameSceneManager::hasPassengerReachedDestination);
    s.field("steeringWheelObj", &GameSceneManager::steeringWheelObj);
    s.field("steeringButtonsObj", &GameSceneManager::steeringButtonsObj);
    s.field("steeringWheelObj_icon", &GameSceneManager::steeringWheelObj_icon);
    s.field("steeringButtonsObj_icon", &GameSceneManager::steeringButtonsObj_icon);
    s.field("acc_with_back_obj", &GameSceneManager::acc_with_back_obj);
    s.field("acc_with_rev_obj", &GameSceneManager::acc_with_rev_obj);
    s.field("throlleBtnObj", &GameSceneManager::throlleBtnObj);
    s.field("reverseBtnObj", &GameSceneManager::reverseBtnObj);
    s.field("desktopInput", &GameSceneManager::desktopInput);
    s.field("inputStates", &GameSceneManager::inputStates);
    s.field("fuelClass", &GameSceneManager::fuelClass);
    s.op("GettingDefaults", &GameSceneManager::GettingDefaults);
    s.op("SettingDefaults", &GameSceneManager::SettingDefaults);
    s.op("toggleSteeringOptions", &GameSceneManager::toggleSteeringOptions);
    s.op("toggleSteeringFromButton", &GameSceneManager::toggleSteeringFromButton);
    s.op("tiltSettingsBtnAction", &GameSceneManager::tiltSettingsBtnAction);
    s.op("headlightBtnAction", &GameSceneManager::headlightBtnAction);
    s.op("helppanalshowornot", &GameSceneManager::helppanalshowornot);
    s.op("getManagers", &GameSceneManager::getManagers);
    s.op("FreeOrTimeMode", &GameSceneManager::FreeOrTimeMode);
    s.op("timerbtnActiveorNot", &GameSceneManager::timerbtnActiveorNot);
    s.op("ActiveEnvironment", &GameSceneManager::ActiveEnvironment);
    s.op("FreeRideActiveEnvironment", &GameSceneManager::FreeRideActiveEnvironment);
    s.op("openPauseMenu", &GameSceneManager::openPauseMenu);
    s.op("closePauseMenu", &GameSceneManager::closePauseMenu);
    s.op("openGameOverMenu", &GameSceneManager::openGameOverMenu);
    s.op("isReviveButtonShown", &GameSceneManager::isReviveButtonShown);
    s.op("showReviveBtn", &GameSceneManager::showReviveBtn);
    s.op("hideReviveBtn", &GameSceneManager::hideReviveBtn);
    s.op("saveLastCheckPoint", &GameSceneManager::saveLastCheckPoint);
    s.op("saveLastCheckPointOnGameOver", &GameSceneManager::saveLastCheckPointOnGameOver);
    s.op("timeValue", &GameSceneManager::timeValue);
    s.op("setPassengerInCar", &GameSceneManager::setPassengerInCar);
    s.op("setPassengerReachedDestination", &GameSceneManager::setPassengerReachedDestination);
    s.op("reverseCamera", &GameSceneManager::reverseCamera);
    s.op("backCamera", &GameSceneManager::backCamera);
    s.op("reverseBtnAction", &GameSceneManager::reverseBtnAction);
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
    s.op("reviveBtnAction", &GameSceneManager::reviveBtnAction);
    s.op("successReviveAction", &GameSceneManager::successReviveAction);
    s.op("failedReviveAction", &GameSceneManager::failedReviveAction);
    s.op("loadLastSaveAction", &GameSceneManager::loadLastSaveAction);
    s.op("SendEmail", &GameSceneManager::SendEmail);
    s.op("OnClickRateUs", &GameSceneManager::OnClickRateUs);
    s.op("OnClickGmailLink", &GameSceneManager::OnClickGmailLink);
    s.op("loadLastCheckPointIfAny", &GameSceneManager::loadLastCheckPointIfAny);
  }

  // The level table, handed over by the scene builder; the start puts the row being played into
  // the run state.
  LevelTable levels;

  // The track's view of the controller.
  tr::CarController* vehicle() const override { return vehicleController.get(); }
  tr::GameObject* playerCar() const override { return car.get(); }
  bool terminalMenuUp() const override { return isHome; }
  bool passengerInCar() const override { return isPassengerInCar; }
  bool passengerDelivered() const override { return hasPassengerReachedDestination; }
  tr::GameObject* part(Part which) const override;

 private:
  void placeCar(tr::GameObject* startPoint, const LevelRules& rules);
  tr::ObjectRef& environmentObject(Environment env);
  void advanceReviveRing();
  void easeCameraDistance();
  bool helpPanelShowing() const;
  void setThrottleDirection(float direction);
  void setCameraView(bool reverse);
  void logLeft();
};
