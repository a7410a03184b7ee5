// SPDX-License-Identifier: MIT
#pragma once
// The table of road hazards: every kind the game has, each with the environment its levels lie
// in, the remote configuration's key for its odds, and the tag of what ends a run. The level
// table's "hazard" column names a row by its name; the car's RollStone runs the row of its
// level, the scene builder builds every row, the autopilot watches every row's obstacle.
#include <span>
#include <string_view>

#include "track/hazards/hazard.h"

namespace hazards {

// In the order the scene builds them and the car meets their volumes.
std::span<const HazardKind> hazardTable();
// The row named `name`, or nullptr.
const HazardKind* hazardNamed(std::string_view name);

}  // namespace hazards
