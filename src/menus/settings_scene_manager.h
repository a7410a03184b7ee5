#pragma once
#include "platform/engine.h"

// The settings screen. Its class-wide switches are read by every scene before music or a sound
// effect plays.
class SettingsSceneManager : public tr::WithSurface<SettingsSceneManager> {
 public:
  static constexpr const char* kType = "SettingsSceneManager";

  static bool music;  // music on
  static bool sound;  // sound effects on

  static void describe(auto& s) {
    s.classField("music", &music);
    s.classField("sound", &sound);
  }
};
