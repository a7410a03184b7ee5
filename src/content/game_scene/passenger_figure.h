// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/engine.h"

namespace content {

// A low-poly person, feet at the origin, facing +z, with a walk cycle that "isWalking" drives.
// `look` picks clothes and skin.
tr::GameObject& passengerFigure(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                                int look);

}  // namespace content
