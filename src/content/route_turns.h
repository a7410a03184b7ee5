// SPDX-License-Identifier: MIT
#pragma once
// Where a level's route turns enough to be signed: bends that swing the car through about 60°
// or more, and junctions where the route leaves one road for another at an angle. Read from the
// route's waypoints, so a level's signs follow its data.
#include <vector>

#include "content/level_content.h"

namespace content {

struct RouteTurn {
  float entry = 0.f;      // metres along the route where the turn begins
  float exit = 0.f;       // and where it ends
  float degrees = 0.f;    // how far it swings the car: positive to the right
  bool junction = false;  // the route leaves one road for another inside it
  bool right() const { return degrees > 0.f; }
};

// A bend counts from this much swing; a turn at a junction from kJunctionDegrees.
inline constexpr float kSharpBendDegrees = 55.f;
inline constexpr float kJunctionDegrees = 20.f;

// The turns of `l` that get signs, in route order.
std::vector<RouteTurn> signedTurns(const LevelContent& l);

}  // namespace content
