// SPDX-License-Identifier: MIT
#pragma once
// A second watcher of the failure zones and the drop-off marker, on an object the scene chooses,
// and the stone's own rule: once it meets a failure zone it passes through the ground below.
#include "platform/engine.h"
#include "platform/physics.h"
#include "run_state/game_scene_port.h"

class GameOverBase : public tr::WithSurface<GameOverBase> {
 public:
  static constexpr const char* kType = "GameOverBase";

  tr::ObjectRef gameSceneManagerObj;

  void onTriggerEnter(tr::Collider& other) override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &GameOverBase::gameSceneManagerObj);
  }
};

class StoneTrigger : public tr::WithSurface<StoneTrigger> {
 public:
  static constexpr const char* kType = "StoneTrigger";

  void onCollisionEnter(const tr::Collision& c) override;
  static void describe(auto&) {}
};
