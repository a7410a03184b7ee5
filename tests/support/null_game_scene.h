// SPDX-License-Identifier: MIT
#pragma once
// A game scene controller that does nothing: a stand-in for tests of one component that asks
// the controller for a single thing, which override just that.
#include "run_state/game_scene_port.h"

namespace test {

struct NullGameScene : GameScenePort {
  bool failRun(FailCause) override { return false; }
  void showReviveBtn() override {}
  void openCompleteGameMenu() override {}
  void saveLastCheckPointOnGameOver() override {}
  void GettingDefaults() override {}
  void showThrottleSetup() override {}
  void setPassengerInCar() override {}
  void setPassengerReachedDestination() override {}
  void reverseBtnAction() override {}
  void reverseCamera() override {}
  void backCamera() override {}
  tr::CarController* vehicle() const override { return nullptr; }
  tr::CarInput* carInput() const override { return nullptr; }
  tr::GameObject* playerCar() const override { return nullptr; }
  bool terminalMenuUp() const override { return false; }
  bool passengerInCar() const override { return false; }
  bool passengerDelivered() const override { return false; }
  tr::GameObject* part(Part) const override { return nullptr; }
};

}  // namespace test
