// SPDX-License-Identifier: MIT
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace tr {

// Turns changes in a component's enabled flag and its object's activity into lifecycle calls, and
// passes routines and delayed calls to the engine's schedulers with this component as their owner.
// refreshLive() is where awake, onEnable and onDisable are sent; runStart() follows from the frame
// loop. All of it except runStart() goes through owner_, so the owner must be set first.
Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLive();
}

void Component::refreshLive() {
  if (destroyed_) return;
  const bool objectLive = owner_->activeInHierarchy() && owner_->sceneLive();
  if (objectLive && !awoken_) {
    awoken_ = true;
    awake();
  }
  // Worked out after awake(), which may itself have disabled this component: one that does so
  // there gets no onEnable.
  const bool want = objectLive && enabled_ && !destroyed_;
  if (want == live_) return;
  live_ = want;
  engine().liveSetChanged();
  if (want) {
    onEnable();
  } else {
    onDisable();
  }
}

void Component::runStart() {
  // A component that is not live keeps started_ false, so its start still comes in a later frame.
  if (started_ || !live_) return;
  started_ = true;
  start();
}

RoutineId Component::startRoutine(Routine routine) {
  if (!owner_->activeInHierarchy()) {
    // As deactivation would end it at once, a routine is not started on an inactive object.
    return 0;
  }
  Engine& e = engine();
  return e.routines().start(this, std::move(routine), e.time());
}

void Component::stopRoutine(RoutineId id) {
  engine().routines().stop(id);
}
void Component::stopAllRoutines() {
  engine().routines().stopAll(this);
}

void Component::invoke(std::string_view op, double delay) {
  engine().invoker().invoke(this, op, delay, engine().time());
}
void Component::invokeRepeating(std::string_view op, double delay, double rate) {
  engine().invoker().invokeRepeating(this, op, delay, rate, engine().time());
}
void Component::cancelInvoke(std::string_view op) {
  engine().invoker().cancel(this, op);
}
void Component::cancelInvoke() {
  engine().invoker().cancelAll(this);
}
bool Component::isInvoking(std::string_view op) const {
  return owner_->engine().invoker().isInvoking(this, op);
}

}  // namespace tr
