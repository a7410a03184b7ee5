// SPDX-License-Identifier: MIT
#pragma once
// Fuel pickups: driving through an object tagged "FuelObjectLayer" takes it and adds one unit of
// fuel, up to the tank's capacity. On the player's car.
#include "level_play/game_scene_manager.h"

class fuelManager : public tr::WithSurface<fuelManager> {
 public:
  static constexpr const char* kType = "fuelManager";

  tr::ObjectRef gameSceneManagerObj;
  tr::Ref<GameSceneManager> gameSceneManagerClass;
  tr::Ref<tr::CarFuel> fuelObj;

  void start() override;
  void onTriggerEnter(tr::Collider& other) override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &fuelManager::gameSceneManagerObj);
    s.field("gameSceneManagerClass", &fuelManager::gameSceneManagerClass);
    s.field("fuelObj", &fuelManager::fuelObj);
  }
};
