// SPDX-License-Identifier: MIT
// What makes a level a level: the car's placement and orientation, the objective text, the
// environment and its traffic, and the countdown from the time table.
#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"

using tr::Prefs;

void GameSceneManager::placeCar(tr::GameObject* startPoint, const LevelRules& rules) {
  tr::GameObject* c = car.get();
  if (!c || !startPoint) return;
  tr::Rigidbody* rb = c->getComponent<tr::Rigidbody>();
  if (rb) rb->setKinematic(true);
  tr::Transform& t = c->transform();
  t.setPosition(startPoint->transform().position());
  // Plain numbers added to the quaternion's components, then normalised.
  const tr::Quat q = t.rotation();
  const tr::Vec4 added = rules.turnBy();
  const float w = rules.wMinus90Plus180 ? (q.w - 90.f) + 180.f : q.w + added.w;
  tr::Quat turned = tr::math::quat(q.x + added.x, q.y + added.y, q.z + added.z, w);
  const float len = glm::length(turned);
  t.setRotation(len > 1e-6f ? turned / len : q);
  if (rb) {
    rb->teleport(t.position(), t.rotation());
    rb->setKinematic(false);
  }
}

void GameSceneManager::carInitialPosition_Final(int levelOpen, tr::GameObject* startPoint) {
  if (levelOpen < 0 || levelOpen >= levels.count()) return;
  const LevelRules& row = levels.level(levelOpen + 1);
  placeCar(startPoint, row);
  if (!row.objective.empty()) {
    if (tr::Text* t = helpText.get()) t->text = row.objective;
  }
  if (tr::Text* l = levelno.get()) l->text = "Level" + std::to_string(levelOpen + 1);
}

void GameSceneManager::carInitialPosition_FreeRide(int levelOpen, tr::GameObject* startPoint) {
  const LevelRules* ride = levels.freeRide(levelOpen + 1);
  if (!ride) return;
  placeCar(startPoint, *ride);
  if (tr::Text* t = helpText.get()) t->text = ride->objective;
}

tr::ObjectRef& GameSceneManager::environmentObject(Environment env) {
  switch (env) {
    case Environment::City:
      return cityEnvironment;
    case Environment::Country:
      return countryEnvironment;
    case Environment::Mountain:
      break;
  }
  return mountainEnvironment;
}

void GameSceneManager::ActiveEnvironment() {
  const int level = runState().levelNo;
  if (level < 1 || level > levels.count()) return;
  const LevelRules& row = levels.level(level);
  tr::setActive(environmentObject(row.env()), true);
  if (row.trafficCars) tr::setActive(trafficCars, true);
  tr::setActive(trafficLights, row.trafficLights);
  Prefs::setInt(pref::kWrong, row.env() == Environment::City ? 1 : 0);
}

void GameSceneManager::FreeRideActiveEnvironment() {
  if (const LevelRules* ride = levels.freeRide(runState().levelNo)) {
    tr::setActive(environmentObject(ride->env()), true);
  }
}

void GameSceneManager::timeValue(int level) {
  tr::Text* t = timerText.get();
  if (!t) return;
  if (auto time = levelTime(Prefs::getString(pref::kTimeValue), level)) {
    t->text = *time;
    return;
  }
  // An unusable table leaves a valid display as it is; a display with no countdown in it would
  // leave the level without a clock, so the built-in table gives it one.
  if (!readCountdown(t->text)) {
    if (auto builtIn = levelTime(VarValue::leveltime_, level)) t->text = *builtIn;
  }
}
