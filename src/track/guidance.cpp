// SPDX-License-Identifier: MIT
#include "track/guidance.h"

namespace {

// Blinks tagged objects and marks bare ground as road. Each manager gathers its objects once at
// start; its toggle then flips them and schedules itself again, so no per-frame update is needed.
// Objects tagged later are not picked up.
std::vector<tr::ObjectRef> tagged(tr::Engine& e, const char* tag) {
  std::vector<tr::ObjectRef> out;
  for (tr::GameObject* o : e.findAllWithTag(tag)) out.emplace_back(o);
  return out;
}

void flip(const std::vector<tr::ObjectRef>& objects) {
  for (const tr::ObjectRef& r : objects) {
    if (tr::GameObject* o = r.get()) o->setActive(!o->activeSelf());
  }
}

}  // namespace

void RedLightManager::start() {
  redLights = tagged(engine(), "RedLightLayer");
  if (redLights.size() < 2) return;  // a single lamp never blinks
  for (const tr::ObjectRef& r : redLights) {
    // Each lamp draws its own state, and flipping keeps the differences: two that start opposite
    // stay opposite.
    tr::setActive(r, engine().random().range(0, 10) > 5);
  }
  RedLightToggle();
}

void RedLightManager::RedLightToggle() {
  flip(redLights);
  invoke(&RedLightManager::RedLightToggle, redLightToggleTime);
}

void PathArrowManager::start() {
  greenArrows = tagged(engine(), "GreenArrowLayer");
  if (greenArrows.size() < 2) return;
  for (const tr::ObjectRef& r : greenArrows) tr::setActive(r, true);
  // Flips at once: the arrows just lit go dark and, at the default 1 s, show again a second later.
  GreenArrowToggle();
}

void PathArrowManager::GreenArrowToggle() {
  flip(greenArrows);
  invoke(&PathArrowManager::GreenArrowToggle, greenArrowToggleTime);
}

void CorrectPath::onTriggerEnter(tr::Collider& other) {
  // Only bare ground becomes road; anything that already has a meaning keeps it.
  if (other.gameObject().compareTag("Untagged")) other.gameObject().setTag("Road");
}
