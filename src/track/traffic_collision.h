// SPDX-License-Identifier: MIT
#pragma once
// Failure by a traffic crash, a crossing bus or a falling tree, and the passenger's drop-off
// marker. Lives on the player's car. The run state's istrafficCarCollide holds the car and all
// route-following traffic while a crash is handled.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run_state/game_scene_port.h"

class TrafficCollision : public tr::WithSurface<TrafficCollision> {
 public:
  static constexpr const char* kType = "TrafficCollision";

  static constexpr double kCrashDelay = 0.5;
  static constexpr double kTreeDelay = 0.5;

  tr::ObjectRef gameSceneManagerObj;

  void start() override;
  void onTriggerEnter(tr::Collider& other) override;
  void onCollisionEnter(const tr::Collision& c) override;

  tr::AudioSource* crashSound() const { return audioSource_.get(); }

  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &TrafficCollision::gameSceneManagerObj);
    s.property("oneTime", &TrafficCollision::oneTime_);
  }

 private:
  tr::Routine Collide(tr::ObjectRef traffic, FailCause cause);
  tr::Routine Treefall(tr::ObjectRef tree);
  GameScenePort* game() const { return gameScenePort(gameSceneManagerObj); }

  tr::Ref<tr::AudioSource> audioSource_;
  bool oneTime_ = false;  // a tree fails a run once per scene load
};
