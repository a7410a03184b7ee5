// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/engine.h"

namespace content {

// A box collider on an object of its own, on `layer`.
tr::GameObject& colliderBox(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                            const std::string& tag, tr::Vec3 centre, tr::Vec3 size,
                            bool trigger = false, int layer = 0);

}  // namespace content
