#pragma once
#include "platform/engine.h"

// The settings screen. Its class-wide switches are read by every scene before music or a sound
// effect plays.
class SettingsSceneManager : public tr::Component {
 public:
  static constexpr const char* kType = "SettingsSceneManager";
  std::string_view typeName() const override { return kType; }

  static bool music;  // music on
  static bool sound;  // sound effects on

  static void registerClassFields();
};
