// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/engine.h"

namespace content {

struct PlayerCarParts {
  tr::GameObject* car = nullptr;
  tr::GameObject* camera = nullptr;
};

// A drivable car with its tuning from assets/cars/car<index>.json, its fuel, the game's rules, a
// trigger volume for pickups and a chase camera, and its own input component unless a shared
// one with a vehicle changer drives it. `gameSceneManager` may be null.
PlayerCarParts buildPlayerCar(tr::Scene& scene, const std::string& name, int tuningIndex,
                              tr::Vec3 position, tr::GameObject* gameSceneManager,
                              bool ownInput = true);

}  // namespace content
