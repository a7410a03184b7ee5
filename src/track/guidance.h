// SPDX-License-Identifier: MIT
#pragma once
// Decorations that guide the player: blinking red lamps, green arrows along the correct path
// that blink together, and volumes that mark untagged ground as road for the road check.
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

class RedLightManager : public tr::WithSurface<RedLightManager> {
 public:
  static constexpr const char* kType = "RedLightManager";

  std::vector<tr::ObjectRef> redLights;  // the objects tagged "RedLightLayer"
  float redLightToggleTime = 5.f;

  void start() override;
  void RedLightToggle();
  static void describe(auto& s) {
    s.field("redLights", &RedLightManager::redLights);
    s.field("redLightToggleTime", &RedLightManager::redLightToggleTime);
    s.op("RedLightToggle", &RedLightManager::RedLightToggle);
  }
};

class PathArrowManager : public tr::WithSurface<PathArrowManager> {
 public:
  static constexpr const char* kType = "PathArrowManager";

  std::vector<tr::ObjectRef> greenArrows;  // the objects tagged "GreenArrowLayer"
  float greenArrowToggleTime = 1.f;

  void start() override;
  void GreenArrowToggle();
  static void describe(auto& s) {
    s.field("greenArrows", &PathArrowManager::greenArrows);
    s.field("greenArrowToggleTime", &PathArrowManager::greenArrowToggleTime);
    s.op("GreenArrowToggle", &PathArrowManager::GreenArrowToggle);
  }
};

class CorrectPath : public tr::WithSurface<CorrectPath> {
 public:
  static constexpr const char* kType = "CorrectPath";

  void onTriggerEnter(tr::Collider& other) override;
  static void describe(auto&) {}
};
