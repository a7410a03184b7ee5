// SPDX-License-Identifier: MIT
#include "level_play/turn_back_watch.h"

#include "run_state/game_scene_port.h"
#include "run_state/run_state.h"

namespace {
// Facing more than this far round from the route (its cosine) is facing back; less, along.
constexpr float kFacing = 0.2f;
// A car that moved further than this in one step was put there (a revive, a restart).
constexpr float kPutThere = 5.f;
}  // namespace

void TurnBackWatch::show(bool on) {
  if (tr::GameObject* n = notice.get(); n && n->activeSelf() != on) n->setActive(on);
}

void TurnBackWatch::fixedUpdate() {
  GameScenePort* g = gameScenePort(gameSceneManagerObj);
  tr::GameObject* car = g ? g->playerCar() : nullptr;
  const RunState& run = runState();
  const bool watching = car && route.size() >= 2 && run.mode == 2 && run.isWrongtittleShow &&
                        !run.progressbutton && !run.levelcompleted;
  if (!watching) {
    against = 0.f;
    hasLast_ = false;
    show(false);
    return;
  }
  const tr::Vec3 at = car->transform().position();
  tr::Vec3 moved = hasLast_ ? at - last_ : tr::Vec3(0.f);
  last_ = at;
  hasLast_ = true;
  if (glm::length(moved) > kPutThere) moved = tr::Vec3(0.f);
  const tr::Vec3 way = RouteProgress::direction(route, progress_.follow(route, at));
  const float facing = glm::dot(levelDirection(car->transform().forward(), way), way);
  const float dt = engine().time().fixedDeltaTime;
  const float speedAlong = glm::dot(moved, way) / dt;
  if (facing > kFacing) {
    against = 0.f;
  } else if (facing < -kFacing && speedAlong < -minSpeed) {
    against += dt;
  }
  show(against >= delay);
}
