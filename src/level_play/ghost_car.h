// SPDX-License-Identifier: MIT
#pragma once
// In a level the player has completed, the best run's car drives again beside the player's: a
// see-through look with no body and no collider, moved along the best replay's poses from the
// countdown's start. It touches nothing of the run: it draws no random numbers, takes no input,
// and is tagged out of the world's hash. The player's switch ("GhostCar": 0 shown, 1 hidden) is
// in the settings and on the pause menu.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "run_state/replay.h"

class GhostCar : public tr::WithSurface<GhostCar> {
 public:
  static constexpr const char* kType = "GhostCar";

  tr::ObjectRef timer;               // the countdown's display: the ghost sets off as it shows
  std::vector<tr::ObjectRef> looks;  // one see-through look per car of the garage
  tr::Ref<tr::Text> switchText;      // the pause menu's switch: "GHOST CAR: ON" / "OFF"
  bool racing = false;               // a best run is there to race
  int car = -1;                      // whose look it wears

  void start() override;
  void update() override;
  // The pause menu's switch.
  void toggleGhost();

  // The best run to race from now on (the level's best, read at start).
  void race(std::vector<GhostPose> poses, int carIndex);
  // The pose `seconds` after the countdown's start, between the two kept about it; the last
  // one after the end.
  static GhostPose poseAt(const std::vector<GhostPose>& poses, float seconds);

  static void describe(auto& s) {
    s.field("timer", &GhostCar::timer);
    s.field("switchText", &GhostCar::switchText);
    s.field("racing", &GhostCar::racing);
    s.field("car", &GhostCar::car);
    s.op("toggleGhost", &GhostCar::toggleGhost);
  }

 private:
  void show();
  std::vector<GhostPose> poses_;
  double from_ = -1.0;  // game time the countdown showed at
};
