// SPDX-License-Identifier: MIT
#pragma once
// What the track's actors (and the gear lever) ask of the game scene controller: its
// revive-or-game-over decision, its menus and views, the passenger flags, and the scene objects
// they switch. The controller implements it; a track component finds it on the object its scene
// names, with getComponent<GameScenePort>(), and never needs the controller's own header.
#include "platform/engine.h"
#include "run_state/fail_cause.h"

namespace tr {
class CarController;
class CarInput;
}  // namespace tr

class GameScenePort {
 public:
  virtual ~GameScenePort() = default;

  // The run failed by `cause`: the panels say why, then the revive button or the game-over
  // menu. Taken once a failure: false, and nothing done, while this one is already decided
  // (until a revive puts the car back).
  virtual bool failRun(FailCause cause) = 0;
  virtual void showReviveBtn() = 0;  // the revive button, video or not
  virtual void openCompleteGameMenu() = 0;
  virtual void saveLastCheckPointOnGameOver() = 0;
  virtual void GettingDefaults() = 0;  // the steering control chosen in the settings
  // The driving panel of the throttle set-up chosen in the settings, the other one hidden.
  virtual void showThrottleSetup() = 0;
  virtual void setPassengerInCar() = 0;
  virtual void setPassengerReachedDestination() = 0;
  virtual void reverseBtnAction() = 0;  // the gear toggle
  virtual void reverseCamera() = 0;
  virtual void backCamera() = 0;

  virtual tr::CarController* vehicle() const = 0;  // the player's car model
  virtual tr::CarInput* carInput() const = 0;      // the input component that drives it
  virtual tr::GameObject* playerCar() const = 0;
  virtual bool terminalMenuUp() const = 0;  // a run-ending menu is showing
  virtual bool passengerInCar() const = 0;
  virtual bool passengerDelivered() const = 0;

  enum class Part {
    CompletePanel,
    GameOverPanel,
    ReviveButton,
    MenuMusic,        // the delegate's music player
    RuleBreakNotice,  // shown when the player crosses on red
    CountryEnvironment,
    PedalForward,
    PedalReverse,
    SteeringWheel,
    SteeringButtons,
  };
  virtual tr::GameObject* part(Part which) const = 0;

  // The four driving controls on or off.
  void setDrivingControls(bool on) const {
    for (Part p :
         {Part::PedalForward, Part::PedalReverse, Part::SteeringWheel, Part::SteeringButtons}) {
      if (tr::GameObject* o = part(p)) o->setActive(on);
    }
  }
};

// The port on `object`, if it carries one.
inline GameScenePort* gameScenePort(const tr::ObjectRef& object) {
  tr::GameObject* o = object.get();
  return o ? o->getComponent<GameScenePort>() : nullptr;
}
