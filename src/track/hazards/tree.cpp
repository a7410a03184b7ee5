// SPDX-License-Identifier: MIT
#include "track/hazards/tree.h"

#include "run_state/run_state.h"
#include "track/roll_stone.h"

namespace hazards {

bool Tree::arm(RollStone& car, int spot) {
  tr::GameObject* volume = childOf(childOf(car.surprizeTriggerPositionTree.get(), kGroup), spot);
  tr::GameObject* tree = childOf(childOf(first(car.surprizeTree), spot), 0);
  if (!volume || !tree) {
    missing("the level has fewer than three tree spots with a \"fall\" volume each");
    return false;
  }
  volume->setActive(true);
  car.rollingtree = tree;
  return true;
}

void Tree::meet(RollStone& car, const tr::GameObject& volume) {
  if (!volume.compareTag(kTrigger) || falling_ || !car.rollingtree) return;
  sound(car.rollingtree.get(), "TreeCreak");
  car.startRoutine(RotateImage(car, car.rollingtree));
  falling_ = true;
}

tr::Routine Tree::RotateImage(RollStone& car, tr::ObjectRef tree) {
  // The pose is the spot's own: a spot may stand beside a road running in any direction.
  const tr::Quat fallen = tr::math::fromEuler(kFallen);
  while (frames_ < kFallFrames) {
    tr::GameObject* o = tree.get();
    if (!o) co_return;
    // The factor grows with the time since start: a long session swings the tree over faster.
    const float factor = 0.01f * static_cast<float>(car.engine().time().time);
    o->transform().setLocalRotation(
        tr::math::slerp(o->transform().localRotation(), fallen, tr::math::clamp01(factor)));
    frames_ += 1.f;
    co_await tr::next_frame();
  }
  if (tr::GameObject* o = tree.get()) {
    o->transform().setLocalRotation(fallen);
    sound(o, "TreeCrash");  // as it lands
  }
  runState().isTreeCompletelyfall = true;
}

}  // namespace hazards
