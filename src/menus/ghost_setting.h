// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's switch of the best run's ghost (run_state/ghost_switch.h).
#include "platform/engine.h"
#include "platform/ui.h"

class GhostSetting : public tr::WithSurface<GhostSetting> {
 public:
  static constexpr const char* kType = "GhostSetting";

  tr::Ref<tr::Text> label;  // "GHOST CAR: ON" / "OFF"

  void start() override;
  void ghostSettings();

  static void describe(auto& s) {
    s.field("label", &GhostSetting::label);
    s.op("ghostSettings", &GhostSetting::ghostSettings);
  }
};
