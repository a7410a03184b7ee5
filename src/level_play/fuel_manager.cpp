// SPDX-License-Identifier: MIT
#include "level_play/fuel_manager.h"

void fuelManager::start() {
  tr::GameObject* o = gameSceneManagerObj.get();
  if (!o) {
    setEnabled(false);
    return;
  }
  gameSceneManagerClass = o->getComponent<GameSceneManager>();
  if (GameSceneManager* g = gameSceneManagerClass.get()) fuelObj = g->fuelClass;
}

void fuelManager::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& pickup = other.gameObject();
  // The car meets a pickup with more than one of its colliders: take it once.
  if (!pickup.compareTag("FuelObjectLayer") || pickup.destroyPending()) return;
  engine().destroy(&pickup);
  // The controller may have found the fuel model after this component started.
  if (!fuelObj) {
    if (GameSceneManager* g = gameSceneManagerClass.get()) fuelObj = g->fuelClass;
  }
  tr::CarFuel* fuel = fuelObj.get();
  if (!fuel) return;
  fuel->amount += 1.f;
  if (fuel->capacity < fuel->amount) fuel->amount = fuel->capacity;
}
