// SPDX-License-Identifier: MIT
#pragma once
// The tree: one of three trees beside the road, chosen per run, that swings down across it once
// the car drives into the volume before its spot. The fall takes 270 frames and ends in a fixed
// pose; the run state's isTreeCompletelyfall then says it lies flat (a revive sets it too, so
// the fallen tree fails no more).
#include "platform/math.h"
#include "track/hazards/hazard.h"

namespace hazards {

class Tree final : public Hazard {
 public:
  static constexpr std::string_view kName = "tree";
  static constexpr const char* kTrigger = "fall";          // the volume before each spot
  static constexpr const char* kObstacle = "TreeCollide";  // the tree and its body
  static constexpr int kFallFrames = 270;
  static constexpr tr::Vec3 kFallen{20.f, 270.f, 0.f};  // its final pose, Euler degrees

  bool arm(RollStone& car, int spot) override;
  void meet(RollStone& car, const tr::GameObject& volume) override;

  bool falling() const { return falling_; }  // set off (once per scene load)
  float frames() const { return frames_; }   // of its fall so far

 private:
  tr::Routine RotateImage(RollStone& car, tr::ObjectRef tree);

  bool falling_ = false;
  float frames_ = 0.f;
};

}  // namespace hazards
