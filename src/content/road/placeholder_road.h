// SPDX-License-Identifier: MIT
#pragma once
#include "platform/engine.h"

namespace content {

// A straight road 20 m wide on a wide field, with a "Sidewall" across its far end and a marker
// across its near end on the "WrongPath" layer: the stand-in track until each environment has
// its own.
void buildPlaceholderRoad(tr::Scene& scene, float length);

}  // namespace content
