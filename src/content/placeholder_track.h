#pragma once
#include <string>

#include "platform/engine.h"

namespace content {

// A straight road 20 m wide on a wide field, with a "Sidewall" across its far end and a marker
// across its near end on the "WrongPath" layer: the stand-in track until each environment has
// its own.
void buildPlaceholderTrack(tr::Scene& scene, float length);

// A box collider on an object of its own, on `layer`.
tr::GameObject& colliderBox(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                            const std::string& tag, tr::Vec3 centre, tr::Vec3 size,
                            bool trigger = false, int layer = 0);

}  // namespace content
