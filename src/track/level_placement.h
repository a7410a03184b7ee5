// SPDX-License-Identifier: MIT
#pragma once
// Moves a group of track actors shared by several levels (a hazard, say) onto the level's own
// marker when the scene starts: child "LevelNo" − 1 of `markers`. Without a marker for the level
// the group stays where it was built.
#include "platform/engine.h"

class LevelPlacement : public tr::WithSurface<LevelPlacement> {
 public:
  static constexpr const char* kType = "LevelPlacement";

  tr::ObjectRef markers;

  void start() override;
  static void describe(auto& s) { s.field("markers", &LevelPlacement::markers); }
};

// The failure zone the rule-break notice carries on the levels where running a red light ends
// the run (the level's row says so): while the notice is up the zone sits on the car, so the
// failure-zone rule fails the run. On other levels the notice only shows.
class RedLightFailZone : public tr::WithSurface<RedLightFailZone> {
 public:
  static constexpr const char* kType = "RedLightFailZone";

  tr::ObjectRef gameSceneManagerObj;

  void onEnable() override;
  void fixedUpdate() override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &RedLightFailZone::gameSceneManagerObj);
    s.property("armed", &RedLightFailZone::armed_);
  }

 private:
  void followCar();
  bool armed_ = false;
};
