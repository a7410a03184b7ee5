// SPDX-License-Identifier: MIT
#pragma once
// Failure by the track: the car in a failure zone, hit by a rolling stone, or over the stop line
// on red (the rule-break notice). Lives on the player's car.
#include "platform/engine.h"
#include "platform/physics.h"
#include "run_state/game_scene_port.h"

class GameOverController : public tr::WithSurface<GameOverController> {
 public:
  static constexpr const char* kType = "GameOverController";

  static constexpr double kStoneDelay = 0.4;
  static constexpr double kNoticeTime = 0.2;

  tr::ObjectRef gameSceneManagerObj;

  void start() override;
  void onTriggerEnter(tr::Collider& other) override;
  void onCollisionEnter(const tr::Collision& c) override;

  void RuleBreak();
  const tr::ObjectRef& redLight() const { return redLight_; }

  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &GameOverController::gameSceneManagerObj);
    s.op("RuleBreak", &GameOverController::RuleBreak);
    s.property("oneTime", &GameOverController::oneTime_);
  }

 private:
  tr::Routine ruleBreak();
  tr::Routine StoneOver(tr::ObjectRef stone);
  GameScenePort* game() const { return gameScenePort(gameSceneManagerObj); }

  tr::ObjectRef redLight_;  // the player's red lamp; all lights share one phase
  bool oneTime_ = false;    // a stone fails a run once per scene load
};
