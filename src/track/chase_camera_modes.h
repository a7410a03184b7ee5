// SPDX-License-Identifier: MIT
#pragma once
// The game's views of the chase camera: forward, reverse and passenger boarding, and the
// pull-back while the help panel is up that offers its OK button.
#include "platform/engine.h"
#include "platform/vehicle.h"

class ChaseCameraModes : public tr::WithSurface<ChaseCameraModes>, public tr::CameraRules {
 public:
  static constexpr const char* kType = "ChaseCameraModes";

  static constexpr float kHelpPanelDistance = 6.f;
  static constexpr float kPullBackPerStep = 0.4f;

  void awake() override;
  void onDestroy() override;
  void beforePlacement(tr::CarCamera& camera) override;

 private:
  tr::Ref<tr::CarCamera> camera_;
};
