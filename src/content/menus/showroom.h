// SPDX-License-Identifier: MIT
#pragma once
// The garage's showroom round the turntable: a tiled floor with a sheen, lit walls with the
// game's name over them, and the set pieces the home screen's camera views are named after (a
// parts store, a run of racking, a gantry, a tool bench), with tyre stacks and cones. All of it
// static, lit once: the home screen draws it again only when something moves.
#include "platform/engine.h"

namespace content {

void buildShowroom(tr::Scene& scene, tr::GameObject& room, float floorY);

}  // namespace content
