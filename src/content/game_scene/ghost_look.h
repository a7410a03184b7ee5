// SPDX-License-Identifier: MIT
#pragma once
// The ghost of a level's best run: every car of the garage as a see-through look with no body,
// under one object tagged out of the world's hash.
#include "platform/engine.h"

class GhostCar;

namespace content {

GhostCar& buildGhostCar(tr::Scene& scene, tr::GameObject& timer);

}  // namespace content
