// SPDX-License-Identifier: MIT
#pragma once
namespace tr {
class Scene;
}

namespace content {

// "TestTrack": a road strip between grass, a ramp, a wrong-way wall and marker on the "WrongPath"
// layer, fuel pickups, a trigger volume, and the car "PlayerCar" with its controls.
void buildTestTrack(tr::Scene& scene);

}  // namespace content
