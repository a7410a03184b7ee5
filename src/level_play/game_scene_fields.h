// SPDX-License-Identifier: MIT
#pragma once
// The fields of the game scene controller, in groups by concern. GameSceneManager derives from
// each; the drive protocol reaches every field as "GameSceneManager.<field>".
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

// Keeps the controller's scene references and run state in five structs, which GameSceneManager
// inherits so that its methods use the fields directly. Each struct's describe registers fields
// under string names, and GameSceneManager::describe calls all five on the same surface. The
// structs hold no logic of their own; the controller's methods work on the fields, and fuelManager
// reads fuelClass directly. A field name must stay unique across the five, because the same name
// in two bases would be ambiguous in the derived class. The two classes are only forward declared,
// which is enough for the Ref members here.
class appDelegate;
class timeManager;

// The per-level content: list objects whose child N − 1 belongs to level N, the environments and
// the traffic roots.
struct GameSceneLevelContent {
  // One reference per entry, unlike the list objects below, which are single parents whose
  // children are picked by index: level 3 takes child 2.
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

  // The auto parameter makes this a template, so it accepts whichever surface type has a matching
  // field call. The strings are the names seen from outside: renaming a member does not change
  // them, and a new member stays unknown to the surface until it gets a line here.
  static void describe(auto& s) {
    s.field("carList", &GameSceneLevelContent::carList);
    s.field("checkPoints", &GameSceneLevelContent::checkPoints);
    s.field("initialPoints", &GameSceneLevelContent::initialPoints);
    s.field("restartingPoints", &GameSceneLevelContent::restartingPoints);
    s.field("arrowPoints", &GameSceneLevelContent::arrowPoints);
    s.field("cityCheckPoints", &GameSceneLevelContent::cityCheckPoints);
    s.field("cityWrongPoints", &GameSceneLevelContent::cityWrongPoints);
    s.field("arrowPoint", &GameSceneLevelContent::arrowPoint);
    s.field("cityCheckpoint", &GameSceneLevelContent::cityCheckpoint);
    s.field("mountainEnvironment", &GameSceneLevelContent::mountainEnvironment);
    s.field("cityEnvironment", &GameSceneLevelContent::cityEnvironment);
    s.field("countryEnvironment", &GameSceneLevelContent::countryEnvironment);
    s.field("trafficCars", &GameSceneLevelContent::trafficCars);
    s.field("trafficLights", &GameSceneLevelContent::trafficLights);
  }
};

// The HUD and the panels of the run.
struct GameScenePanels {
  tr::ObjectRef timerbtn;
  tr::Ref<tr::Text> timerText;
  tr::ObjectRef helpPanal;
  tr::Ref<tr::Text> helpText;
  tr::Ref<tr::Text> levelno;
  tr::ObjectRef outofTime;
  tr::ObjectRef pauseMenuPanel;
  tr::ObjectRef gameOverPanel;
  tr::Ref<tr::Text> gameOverCauseText;  // why the run ended, on the game-over panel
  tr::Ref<tr::Text> reviveCauseText;    // the same, over the revive offer
  // Completion has two sets of fields, without and with a trailing 1. They are separate
  // references, so setting one does not set its counterpart.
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

  // These pointers to GameScenePanels members convert to GameSceneManager members only while this
  // struct is an unambiguous, non-virtual base.
  static void describe(auto& s) {
    s.field("timerbtn", &GameScenePanels::timerbtn);
    s.field("timerText", &GameScenePanels::timerText);
    s.field("helpPanal", &GameScenePanels::helpPanal);
    s.field("helpText", &GameScenePanels::helpText);
    s.field("levelno", &GameScenePanels::levelno);
    s.field("outofTime", &GameScenePanels::outofTime);
    s.field("pauseMenuPanel", &GameScenePanels::pauseMenuPanel);
    s.field("gameOverPanel", &GameScenePanels::gameOverPanel);
    s.field("gameOverCauseText", &GameScenePanels::gameOverCauseText);
    s.field("reviveCauseText", &GameScenePanels::reviveCauseText);
    s.field("gameCompletePanel", &GameScenePanels::gameCompletePanel);
    s.field("gameCompletePanel1", &GameScenePanels::gameCompletePanel1);
    s.field("RatePopup", &GameScenePanels::RatePopup);
    s.field("reviveBtn", &GameScenePanels::reviveBtn);
    s.field("otherRadialImage", &GameScenePanels::otherRadialImage);
    s.field("levelCompleteText", &GameScenePanels::levelCompleteText);
    s.field("levelCompleteText1", &GameScenePanels::levelCompleteText1);
    s.field("coinButtonUI", &GameScenePanels::coinButtonUI);
    s.field("coinButtonUI1", &GameScenePanels::coinButtonUI1);
    s.field("coinstext", &GameScenePanels::coinstext);
    s.field("coinstext1", &GameScenePanels::coinstext1);
    s.field("bg_music", &GameScenePanels::bg_music);
    s.field("game_over_sound_obj", &GameScenePanels::game_over_sound_obj);
    s.field("trafficSignalBreak", &GameScenePanels::trafficSignalBreak);
  }
};

// What the start finds in the scene.
struct GameSceneFound {
  tr::Ref<appDelegate> appdel;
  tr::ObjectRef audio_obj;
  tr::Ref<timeManager> timeManagerClass;
  // The track gets this as a raw pointer from vehicle(), so it has to allow for null.
  tr::Ref<tr::CarController> vehicleController;
  tr::Ref<tr::CarCamera> chaseCamera;  // the camera among the car's children

  static void describe(auto& s) {
    s.field("appdel", &GameSceneFound::appdel);
    s.field("audio_obj", &GameSceneFound::audio_obj);
    s.field("timeManagerClass", &GameSceneFound::timeManagerClass);
    s.field("vehicleController", &GameSceneFound::vehicleController);
  }
};

// The run as the controller keeps it.
struct GameSceneRunFields {
  // playerCar() resolves this on each call. It is held apart from vehicleController, and nothing
  // here keeps the two in step.
  tr::ObjectRef car;
  tr::ObjectRef restartingPoints_No;
  bool isReviveShown = false;
  float currentValue = 0.f;  // revive ring, 0 … 100
  float speed = 1.f;
  bool isRev = false;
  // The track reads this through terminalMenuUp(). It is independent of isRunFailed: setting one
  // leaves the other as it was.
  bool isHome = false;       // a run-ending menu is showing
  bool isRunFailed = false;  // a failure was decided, and no revive has put the car back since
  bool resumegame = false;
  std::string checkpointStr;
  // The passenger's progress is two flags, not one state: both start false, and the track reads
  // them separately through passengerInCar() and passengerDelivered().
  bool isPassengerInCar = false;
  bool hasPassengerReachedDestination = false;

  static void describe(auto& s) {
    s.field("car", &GameSceneRunFields::car);
    s.field("restartingPoints_No", &GameSceneRunFields::restartingPoints_No);
    s.field("isReviveShown", &GameSceneRunFields::isReviveShown);
    s.field("currentValue", &GameSceneRunFields::currentValue);
    s.field("speed", &GameSceneRunFields::speed);
    s.field("isRev", &GameSceneRunFields::isRev);
    s.field("isHome", &GameSceneRunFields::isHome);
    s.field("isRunFailed", &GameSceneRunFields::isRunFailed);
    s.field("resumegame", &GameSceneRunFields::resumegame);
    s.field("checkpointStr", &GameSceneRunFields::checkpointStr);
    s.field("isPassengerInCar", &GameSceneRunFields::isPassengerInCar);
    s.field("hasPassengerReachedDestination", &GameSceneRunFields::hasPassengerReachedDestination);
  }
};

// The driving controls and the input they feed.
struct GameSceneControls {
  // GettingDefaults shows either the wheel or the buttons, together with the icon of the other. A
  // stored 0 turns on the buttons and the wheel icon, 1 turns on the wheel and the buttons icon,
  // and another value leaves all four as they are.
  tr::ObjectRef steeringWheelObj;
  tr::ObjectRef steeringButtonsObj;
  tr::ObjectRef steeringWheelObj_icon;
  tr::ObjectRef steeringButtonsObj_icon;
  // showThrottleSetup keeps these two opposite: a nonzero preference shows this one and hides
  // acc_with_rev_obj, and 0 does the reverse.
  tr::ObjectRef acc_with_back_obj;
  tr::ObjectRef acc_with_rev_obj;
  tr::ObjectRef throlleBtnObj;
  tr::ObjectRef reverseBtnObj;
  tr::Ref<tr::CarInput> desktopInput;
  // Separate from vehicleController, though both refer to a CarController: headlightBtnAction
  // switches the beams through this one, while vehicle() returns the other.
  tr::Ref<tr::CarController> inputStates;  // the car's input state, with its lights
  // May be filled in after other components have started, so fuelManager looks here again at a
  // pickup while its own reference is empty. Once it has one, it keeps that and no longer follows
  // changes here.
  tr::Ref<tr::CarFuel> fuelClass;

  static void describe(auto& s) {
    s.field("steeringWheelObj", &GameSceneControls::steeringWheelObj);
    s.field("steeringButtonsObj", &GameSceneControls::steeringButtonsObj);
    s.field("steeringWheelObj_icon", &GameSceneControls::steeringWheelObj_icon);
    s.field("steeringButtonsObj_icon", &GameSceneControls::steeringButtonsObj_icon);
    s.field("acc_with_back_obj", &GameSceneControls::acc_with_back_obj);
    s.field("acc_with_rev_obj", &GameSceneControls::acc_with_rev_obj);
    s.field("throlleBtnObj", &GameSceneControls::throlleBtnObj);
    s.field("reverseBtnObj", &GameSceneControls::reverseBtnObj);
    s.field("desktopInput", &GameSceneControls::desktopInput);
    s.field("inputStates", &GameSceneControls::inputStates);
    s.field("fuelClass", &GameSceneControls::fuelClass);
  }
};
