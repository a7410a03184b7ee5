// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's volumes (master, music, effects; run_state/audio_switches.h): each shown
// as a filled bar and a percentage, turned up and down a tenth at a time.
#include "platform/engine.h"
#include "platform/ui.h"

class VolumeSettings : public tr::WithSurface<VolumeSettings> {
 public:
  static constexpr const char* kType = "VolumeSettings";

  tr::Ref<tr::Image> masterBar, musicBar, effectsBar;
  tr::Ref<tr::Text> masterText, musicText, effectsText;

  void start() override;
  void update() override;
  void masterUp();
  void masterDown();
  void musicUp();
  void musicDown();
  void effectsUp();
  void effectsDown();

  static void describe(auto& s) {
    s.field("masterBar", &VolumeSettings::masterBar);
    s.field("musicBar", &VolumeSettings::musicBar);
    s.field("effectsBar", &VolumeSettings::effectsBar);
    s.field("masterText", &VolumeSettings::masterText);
    s.field("musicText", &VolumeSettings::musicText);
    s.field("effectsText", &VolumeSettings::effectsText);
    s.op("masterUp", &VolumeSettings::masterUp);
    s.op("masterDown", &VolumeSettings::masterDown);
    s.op("musicUp", &VolumeSettings::musicUp);
    s.op("musicDown", &VolumeSettings::musicDown);
    s.op("effectsUp", &VolumeSettings::effectsUp);
    s.op("effectsDown", &VolumeSettings::effectsDown);
  }
};
