#pragma once
// The game scene controller, on the scene object "GameSceneManager".
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include "app_shell/app_delegate.h"
#include "level_play/time_manager.h"

class GameSceneManager : public tr::Component {
 public:
  static constexpr const char* kType = "GameSceneManager";
  std::string_view typeName() const override { return kType; }

  // Class-wide flags of the level being played; the scene start resets them.
  static bool progressbutton;  // the run is over
  static bool game_is_paused;
  static bool isWrongtittleShow;  // the countdown-start control was pressed
  static bool isgrounded;         // a wheel of the car has touched the ground
  static bool isHelppanalshown;   // the help panel was acknowledged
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
  void setPassengerInCar();
  void setPassengerReachedDestination();
  void reverseCamera();
  void backCamera();
  void reverseBtnAction();

  // In-game menus and navigation.
  void openPauseMenu();
  void closePauseMenu();
  void openGameOverMenu();
  void closeGameOverMenu();
  void openTimeOverMenu();
  void openCompleteGameMenu();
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
  void isReviveButtonShown();
  void showReviveBtn();
  void hideReviveBtn();
  void reviveBtnAction();
  void successReviveAction();
  void failedReviveAction();
  void saveLastCheckPoint();
  void saveLastCheckPointOnGameOver();
  void loadLastCheckPointIfAny(int no);
  void loadLastSaveAction();

  // Feedback mail and the store page.
  void SendEmail();
  static std::string MyEscapeURL(const std::string& url);
  void OnClickRateUs();
  void OnClickGmailLink();

  void GettingDefaults();
  void SettingDefaults();
  void toggleSteeringOptions(bool islaunch);
  void toggleSteeringFromButton();
  void tiltSettingsBtnAction();
  void headlightBtnAction();
  void helppanalshowornot();

  void describe(tr::Members& m) override;
  static void registerClassFields();

  // The objective texts of the help panel.
  static const char* const kBridgeText;
  static const char* const kReachText;
  static const char* const kReach2Text;
  static const char* const kPassengerText;
  static const char* const kParkingText;

 private:
  void placeCar(tr::GameObject* startPoint, tr::Vec4 added, bool wMinus90Plus180);
  void advanceReviveRing();
  void easeCameraDistance();
  bool helpPanelShowing() const;
  void setThrottleDirection(float direction);
  void setCameraView(bool reverse);
  void logLeft();
};
