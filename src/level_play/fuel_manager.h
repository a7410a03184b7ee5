#pragma once
// Fuel pickups: driving through an object tagged "FuelObjectLayer" takes it and adds one unit of
// fuel, up to the tank's capacity. On the player's car.
#include "level_play/game_scene_manager.h"

class fuelManager : public tr::Component {
 public:
  static constexpr const char* kType = "fuelManager";
  std::string_view typeName() const override { return kType; }

  tr::ObjectRef gameSceneManagerObj;
  tr::Ref<GameSceneManager> gameSceneManagerClass;
  tr::Ref<tr::CarFuel> fuelObj;

  void start() override;
  void onTriggerEnter(tr::Collider& other) override;
  void describe(tr::Members& m) override;
};
