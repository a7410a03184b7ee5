// SPDX-License-Identifier: MIT
#include "track/game_over_base.h"

void GameOverBase::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& o = other.gameObject();
  GameScenePort* g = gameScenePort(gameSceneManagerObj);
  if (o.compareTag("GameOverLayer")) {
    // The revive button whether or not a video is loaded.
    if (g) g->showReviveBtn();
  } else if (o.compareTag("DestinationTriggerLayer")) {
    engine().destroy(&o);
    if (g) g->setPassengerReachedDestination();  // in the car and delivered
  }
}

void StoneTrigger::onCollisionEnter(const tr::Collision& c) {
  if (!c.gameObject || !c.gameObject->compareTag("GameOverLayer")) return;
  for (tr::Collider* own : gameObject().getComponents<tr::Collider>()) own->setTrigger(true);
}
