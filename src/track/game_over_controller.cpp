// SPDX-License-Identifier: MIT
#include "track/game_over_controller.h"

#include "track/failure_sequence.h"
#include "track/failure_zone.h"

void GameOverController::start() {
  // Empty on levels without traffic lights: the stop lines then do nothing.
  redLight_ = engine().findWithTag("RedLightGameCar");
}

void GameOverController::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& o = other.gameObject();
  if (o.compareTag("GameOverLayer")) {
    track::completedGuard(game());
    // Each of the car's volumes meets the zone, and zones overlap: the failure is decided once.
    track::fail(game(), engine(), FailureZone::of(o));
  } else if (o.compareTag("TrafficSignalBreak")) {
    RuleBreak();
  }
  // "WrongTurn" zones only show the warning of the road checks; they fail nothing here.
}

void GameOverController::RuleBreak() {
  startRoutine(ruleBreak());
}

tr::Routine GameOverController::ruleBreak() {
  if (!tr::activeInHierarchy(redLight_)) co_return;
  GameScenePort* g = game();
  tr::ObjectRef notice = g ? g->part(GameScenePort::Part::RuleBreakNotice) : nullptr;
  if (tr::GameObject* n = notice.get(); n && !n->activeSelf()) n->setActive(true);
  co_await tr::wait_seconds(kNoticeTime);
  tr::setActive(notice, false);
}

void GameOverController::onCollisionEnter(const tr::Collision& c) {
  tr::GameObject* o = c.gameObject;
  // The flag goes up before the delay starts, so another stone hitting within those 0.4 seconds
  // starts no second routine.
  if (!o || !o->compareTag("GameOverLayer1") || !o->activeInHierarchy() || oneTime_) return;
  oneTime_ = true;
  startRoutine(StoneOver(o));
}

tr::Routine GameOverController::StoneOver(tr::ObjectRef stone) {
  co_await tr::wait_seconds(kStoneDelay);
  tr::GameObject* s = stone.get();
  if (!s || !s->compareTag("GameOverLayer1")) co_return;
  track::completedGuard(game());
  track::fail(game(), engine(), FailCause::Stone, s);
}
