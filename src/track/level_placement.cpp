// SPDX-License-Identifier: MIT
#include "track/level_placement.h"

#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/game_scene_port.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"

// Both classes copy a transform from another object: the level's marker once at the start, or the
// player's car when the zone is enabled and again on every physics step.
void LevelPlacement::start() {
  const int n = tr::Prefs::getInt(pref::kLevelNo);
  tr::GameObject* list = markers.get();
  // Level numbers start at 1 and children at 0, so level 3 takes child 2. Testing n first keeps 0
  // from wrapping to a huge index.
  tr::GameObject* marker = list && n >= 1 ? list->child(static_cast<std::size_t>(n - 1)) : nullptr;
  if (!marker) return;
  transform().setPosition(marker->transform().position());
  transform().setRotation(marker->transform().rotation());
}

void RedLightFailZone::onEnable() {
  armed_ = runState().level.redLightFails;
  // The volume is built switched off and only comes on, already on the car, where it applies.
  followCar();
  if (auto* c = gameObject().getComponent<tr::Collider>()) c->setEnabled(armed_);
}

void RedLightFailZone::fixedUpdate() {
  followCar();
}

void RedLightFailZone::followCar() {
  GameScenePort* g = gameScenePort(gameSceneManagerObj);
  tr::GameObject* car = g ? g->playerCar() : nullptr;
  if (car) transform().setPosition(car->transform().position());
}
