// SPDX-License-Identifier: MIT
#pragma once
// The level countdown, on "TimeManager": one tick a second of game time while the clock runs.
// The display text is the clock: each tick reads it, steps it and writes it back.
#include "platform/engine.h"
#include "platform/ui.h"

class GameSceneManager;

class timeManager : public tr::WithSurface<timeManager> {
 public:
  static constexpr const char* kType = "timeManager";

  tr::Ref<GameSceneManager> gameSceneManager;
  tr::ObjectRef timerBtn;
  tr::Ref<tr::Text> timerText;
  int minutes = 0;
  int seconds = 0;
  bool istoastShow = false;

  void start() override;
  // After a revive: an almost empty countdown (11 seconds or less) restarts from "00:30".
  void resetTime();
  // One tick; false when the display text does not parse (the countdown then stands still).
  bool tick();
  static void describe(auto& s) {
    s.field("timerBtn", &timeManager::timerBtn);
    s.field("timerText", &timeManager::timerText);
    s.field("minutes", &timeManager::minutes);
    s.field("seconds", &timeManager::seconds);
    s.field("istoastShow", &timeManager::istoastShow);
    s.op("resetTime", &timeManager::resetTime);
  }

 private:
  tr::Routine ticking();
  bool clockRuns() const;
  void timeOver();
};
