// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's display rows: full screen on or off, the frame rate (vertical sync, 30,
// 60 or uncapped) and the 3D view's render scale (automatic, 50 to 100 %). Each change goes to
// the window at once; the frame rate and scale are kept in the store (run_state/display_prefs.h),
// full screen with the window's place.
#include "platform/engine.h"
#include "platform/ui.h"

class DisplaySettings : public tr::WithSurface<DisplaySettings> {
 public:
  static constexpr const char* kType = "DisplaySettings";

  tr::Ref<tr::Text> fullscreenText;
  tr::Ref<tr::Text> frameRateText;
  tr::Ref<tr::Text> renderScaleText;

  // Shows the choices as they stand (F11 switches full screen behind the screen's back).
  void update() override;
  void fullscreenSettings();
  void frameRateUp();
  void frameRateDown();
  void renderScaleUp();
  void renderScaleDown();

  static void describe(auto& s) {
    s.field("fullscreenText", &DisplaySettings::fullscreenText);
    s.field("frameRateText", &DisplaySettings::frameRateText);
    s.field("renderScaleText", &DisplaySettings::renderScaleText);
    s.op("fullscreenSettings", &DisplaySettings::fullscreenSettings);
    s.op("frameRateUp", &DisplaySettings::frameRateUp);
    s.op("frameRateDown", &DisplaySettings::frameRateDown);
    s.op("renderScaleUp", &DisplaySettings::renderScaleUp);
    s.op("renderScaleDown", &DisplaySettings::renderScaleDown);
  }

 private:
  void choose(tr::DisplayChoices c, bool keep);
};

// "VSYNC", "30 FPS", "60 FPS", "UNCAPPED"; "AUTO" or "80 %".
std::string frameRateWords(tr::FrameRate rate);
std::string renderScaleWords(int percent);
