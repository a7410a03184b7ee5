// SPDX-License-Identifier: MIT
#pragma once
// The stone: a boulder held on a bank above the road (its body kinematic) until the car drives
// into its volume, then left to physics to roll down across the road.
#include "track/hazards/hazard.h"

namespace hazards {

class Stone final : public Hazard {
 public:
  static constexpr std::string_view kName = "stone";
  static constexpr const char* kTrigger = "Roll";             // the volume that sets it rolling
  static constexpr const char* kObstacle = "GameOverLayer1";  // the boulder

  bool arm(RollStone& car, int spot) override;
  void meet(RollStone& car, const tr::GameObject& volume) override;
};

}  // namespace hazards
