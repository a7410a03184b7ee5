// SPDX-License-Identifier: MIT
#include "track/hazards/stone.h"

#include "platform/physics.h"
#include "track/roll_stone.h"

namespace hazards {

// Arming checks that both the volume and the boulder exist before it changes anything, then leaves
// the boulder in the car's rollingstone, where meet() finds it and hands its body to physics.
bool Stone::arm(RollStone& car, int) {
  tr::GameObject* volume = childOf(childOf(car.surprizeTriggerPosition.get(), kGroup), 0);
  tr::GameObject* stone = childOf(first(car.surprizeStones), 0);
  if (!volume || !stone) {
    missing("the level has no stone or no \"Roll\" volume");
    return false;
  }
  volume->setActive(true);
  car.rollingstone = stone;
  return true;
}

void Stone::meet(RollStone& car, const tr::GameObject& volume) {
  if (!volume.compareTag(kTrigger)) return;
  tr::GameObject* s = car.rollingstone.get();
  // Without an armed boulder, or a body on it, this does nothing.
  if (tr::Rigidbody* rb = s ? s->getComponent<tr::Rigidbody>() : nullptr) rb->setKinematic(false);
}

}  // namespace hazards
