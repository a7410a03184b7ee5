#pragma once
// The game scene controller, on the scene object "GameSceneManager".
#include "platform/engine.h"
#include "platform/vehicle.h"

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

  void GettingDefaults();
  void SettingDefaults();
  void toggleSteeringOptions(bool islaunch);
  void toggleSteeringFromButton();
  void tiltSettingsBtnAction();
  void headlightBtnAction();
  void helppanalshowornot();

  void describe(tr::Members& m) override;
  static void resetClassFlags();
  static void registerClassFields();
};
