// SPDX-License-Identifier: MIT
#include "track/traffic_lights.h"

#include "platform/log.h"
#include "run_state/run_state.h"

namespace {

// The engine's order is kept, because position i is what ties a lamp here to the lamps of the same
// light in the other groups.
std::vector<tr::ObjectRef> tagged(tr::Engine& e, const char* tag) {
  std::vector<tr::ObjectRef> out;
  for (tr::GameObject* o : e.findAllWithTag(tag)) out.emplace_back(o);
  return out;
}

// Element i of a group, or nothing when the group is short.
tr::GameObject* at(const std::vector<tr::ObjectRef>& group, std::size_t i) {
  return i < group.size() ? group[i].get() : nullptr;
}

// A missing lamp is passed over, so a short group does no harm to the others.
void set(const std::vector<tr::ObjectRef>& group, std::size_t i, bool on) {
  if (tr::GameObject* o = at(group, i)) o->setActive(on);
}

// Reads the lamp's own switch, not its parents', so a phase is still known while the rig is
// hidden.
bool lit(const std::vector<tr::ObjectRef>& group, std::size_t i) {
  tr::GameObject* o = at(group, i);
  return o && o->activeSelf();
}

}  // namespace

void TrafficLightmanager::start() {
  tr::Engine& e = engine();
  redLights_ = tagged(e, "RedLightGameCar");
  greenLights_ = tagged(e, "GreenLightGamecar");
  redLightsTraffic_ = tagged(e, "RedLightTrafficcar");
  greenLightsTraffic_ = tagged(e, "GreenLightTrafficCar");
  redLightsTrafficSecond_ = tagged(e, "RedLightTrafficCar1");
  greenLightsTrafficSecond_ = tagged(e, "GreenLightTrafficCar1");
  // Leaving here also means that no toggle is booked, so a scene without lights runs no timer.
  if (redLights_.empty()) return;
  const std::size_t n = redLights_.size();
  for (const auto* g : {&greenLights_, &redLightsTraffic_, &greenLightsTraffic_,
                        &redLightsTrafficSecond_, &greenLightsTrafficSecond_}) {
    // The player's red lamps set the expected count. The first group that differs is reported and
    // ends the check, so a level logs at most one such error.
    if (g->size() != n) {
      tr::log::error("TrafficLightmanager: " + std::to_string(n) + " lights but a lamp group of " +
                     std::to_string(g->size()) + "; lights with a missing lamp stay as they are");
      break;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!lightComplete(i)) continue;
    // This phase is replaced at once by the toggle below, which moves first-cross green on to
    // second-cross green. With the default 5 s the second cross road has green from 0 to 5 s, the
    // player from 5 to 10 s and the first cross road from 10 to 15 s.
    showGreen(i, Green::FirstCross);
  }
  RedLightToggle();
}

// Writes all six lamps of a light from one value, so two roads cannot be given green together.
void TrafficLightmanager::showGreen(std::size_t i, Green road) {
  set(redLights_, i, road != Green::Player);
  set(greenLights_, i, road == Green::Player);
  set(redLightsTraffic_, i, road != Green::FirstCross);
  set(greenLightsTraffic_, i, road == Green::FirstCross);
  set(redLightsTrafficSecond_, i, road != Green::SecondCross);
  set(greenLightsTrafficSecond_, i, road == Green::SecondCross);
}

bool TrafficLightmanager::lightComplete(std::size_t i) const {
  return at(redLights_, i) && at(redLightsTraffic_, i);
}

// The phase is kept nowhere but in the lamps: the lit green tells which road is next. The else
// chain matters, since separate tests would see the lamp just lit and run through several phases
// in one call. A light with no green lit stays as it is.
void TrafficLightmanager::RedLightToggle() {
  for (std::size_t i = 0; i < redLights_.size(); ++i) {
    if (!lightComplete(i)) continue;
    if (lit(greenLights_, i)) {  // the first cross direction goes
      showGreen(i, Green::FirstCross);
    } else if (lit(greenLightsTraffic_, i)) {  // the second cross direction goes
      showGreen(i, Green::SecondCross);
    } else if (lit(greenLightsTrafficSecond_, i)) {  // the player goes
      showGreen(i, Green::Player);
    }
  }
  // Each call books the next one, so a changed redLightToggleTime counts from the next booking.
  invoke(&TrafficLightmanager::RedLightToggle, redLightToggleTime);
}

void TrafficLightPosition::start() {
  const int n = runState().level.level;
  // The group comes from the level's lightGroup; the level number itself serves only the error
  // text.
  level_ = runState().level.lightGroup;
  tr::GameObject* group =
      initialPosition ? initialPosition->child(static_cast<std::size_t>(level_)) : nullptr;
  tr::GameObject* marker =
      group && Index >= 0 ? group->child(static_cast<std::size_t>(Index)) : nullptr;
  if (!marker) {
    tr::log::error("TrafficLightPosition: no marker " + std::to_string(Index) +
                   " for \"LevelNo\" " + std::to_string(n) + "; the rig stays where it was built");
    return;
  }
  tr::Transform& t = transform();
  t.setPosition(marker->transform().position());
  t.setRotation(marker->transform().rotation());
  // Scale is copied too, so a marker can resize the rig as well as place it.
  t.setLocalScale(marker->transform().localScale());
}
