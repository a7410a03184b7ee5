// SPDX-License-Identifier: MIT
#pragma once
// Roadside signs that tell a level's turns in advance: a bend warning before every sharp bend
// and a turn sign before every junction the route turns at, both on the right-hand verge, then
// red chevron boards round the outside of the bend, or one wide board on the far corner of the
// junction on the side the route turns to. Built from the level's route, so new level data is
// signed without more work.
#include "content/level_content.h"
#include "platform/engine.h"

namespace content::game_scene {

// The signs of level `l` under a new child "RouteSigns" of `parent`: their looks, merged into a
// few static meshes, and one empty object per sign ("BendSign", "TurnSign", "Chevron",
// "CornerChevron") standing where the sign stands and facing the way its face looks.
void buildRouteSigns(tr::Scene& scene, tr::GameObject& parent, const LevelContent& l,
                     const Track& track);

}  // namespace content::game_scene
