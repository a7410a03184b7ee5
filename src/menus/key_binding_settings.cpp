// SPDX-License-Identifier: MIT
#include "menus/key_binding_settings.h"

#include <array>
#include <utility>

#include "run_state/key_binding_prefs.h"

namespace {

// Rebinds the driving keys. A row's button calls listen(), update() then polls the input until a
// key, Escape or a pointer press ends the wait, and bindKey() changes the bindings, saves them and
// hands them to the input. waiting_ is the place being bound, or -1 when idle. Ending a wait gives
// back the keys that listen() took from the menu focus.
constexpr std::array<const char*, tr::kActionCount> kTitles = {
    "STEER LEFT", "STEER RIGHT", "THROTTLE", "BRAKE",    "HAND BRAKE",
    "REVERSE",    "HEADLIGHTS",  "PAUSE",    "RESET CAR"};

constexpr int kPlaces = tr::KeyBindings::kPlaces;

// With two places an action, place 5 gives action 2, index 1: the second THROTTLE key.
tr::KeyBindings::Place placeOf(int place) {
  return {static_cast<tr::Action>(place / kPlaces), place % kPlaces};
}

std::string keyWords(const std::optional<tr::Key>& key) {
  return key ? tr::keyLabel(*key) : "-";
}

}  // namespace

const char* actionTitle(tr::Action action) {
  return kTitles.at(static_cast<std::size_t>(action));
}

void KeyBindingSettings::start() {
  bindings_ = loadKeyBindings();
  engine().input().setBindings(bindings_);
  show();
}

void KeyBindingSettings::onDisable() {
  // A screen closed in the middle of a wait would otherwise leave the focus without its keys.
  if (waiting_ >= 0) engine().eventSystem().focus().setKeysTaken(false);
  waiting_ = -1;
}

bool KeyBindingSettings::takesKeys() const {
  // The frame test covers callers that ask after update() has already set waiting_ back to -1.
  return waiting_ >= 0 || endedFrame_ == engine().time().frameCount;
}

void KeyBindingSettings::listen(int place) {
  if (place < 0 || place >= tr::kActionCount * kPlaces) return;
  // The exchange clears the mark whichever place is asked for, so it swallows at most one call;
  // another row starts its wait at once.
  if (std::exchange(pointerCancelled_, -1) == place) return;
  waiting_ = place;
  startedFrame_ = engine().time().frameCount;
  engine().eventSystem().focus().setKeysTaken(true);
  say(std::string("PRESS A KEY FOR ") + actionTitle(placeOf(place).action) + ", ESCAPE TO CANCEL");
  show();
}

void KeyBindingSettings::resetKeys() {
  if (waiting_ >= 0) stopWaiting("");
  bindings_ = tr::KeyBindings::defaults();
  saveKeyBindings(bindings_);
  engine().input().setBindings(bindings_);
  say("THE DEFAULT KEYS ARE BACK");
  show();
}

void KeyBindingSettings::update() {
  if (waiting_ < 0) return;
  const tr::Input& in = engine().input();
  // The press that asked for the wait (Enter, a pad's A) is not the key to bind.
  if (engine().time().frameCount == startedFrame_) return;
  // Tested before firstKeyDown(), so Escape cancels and can't be bound here.
  if (in.getKeyDown(tr::Key::Escape)) {
    stopWaiting("NOTHING CHANGED");
    return;
  }
  bool pointer = false;
  for (int b = 0; b < tr::Input::kMouseButtons; ++b) pointer = pointer || in.getMouseButtonDown(b);
  for (const tr::Touch& t : in.touches()) pointer = pointer || t.phase == tr::TouchPhase::Began;
  if (pointer) {
    pointerCancelled_ = waiting_;
    stopWaiting("NOTHING CHANGED");
    return;
  }
  if (const std::optional<tr::Key> key = in.firstKeyDown()) bindKey(*key);
}

void KeyBindingSettings::bindKey(tr::Key key) {
  const tr::KeyBindings::Place place = placeOf(waiting_);
  const tr::KeyBindings::Outcome outcome = bindings_.bind(place, key);
  if (!outcome.bound) return;  // not a key to bind: still waiting
  saveKeyBindings(bindings_);
  engine().input().setBindings(bindings_);
  std::string says = std::string(actionTitle(place.action)) + ": " + tr::keyLabel(key);
  if (outcome.swapped) {
    // Read after the bind, so this is what the other place holds now: if B moves here from there
    // and this place held A, the words say B moved and that row takes A.
    const auto& gave = bindings_.keys(outcome.swapped->action)[outcome.swapped->index];
    says = tr::keyLabel(key) + " MOVED FROM " + actionTitle(outcome.swapped->action) + ", WHICH " +
           (gave ? "TAKES " + tr::keyLabel(*gave) : std::string("HAS NO KEY THERE NOW"));
  }
  stopWaiting(says);
}

void KeyBindingSettings::stopWaiting(const std::string& says) {
  waiting_ = -1;
  endedFrame_ = engine().time().frameCount;
  engine().eventSystem().focus().setKeysTaken(false);
  say(says);
  show();
}

void KeyBindingSettings::say(const std::string& words) {
  if (tr::Text* t = status.get()) t->text = words;
}

void KeyBindingSettings::show() {
  for (std::size_t i = 0; i < keyLabels.size(); ++i) {
    tr::GameObject* o = keyLabels[i].get();
    tr::Text* t = o ? o->getComponent<tr::Text>() : nullptr;
    if (!t) continue;
    const int place = static_cast<int>(i);
    // Labels beyond the last place keep their text.
    if (place >= tr::kActionCount * kPlaces) break;
    const tr::KeyBindings::Place p = placeOf(place);
    t->text = place == waiting_ ? "PRESS A KEY" : keyWords(bindings_.keys(p.action)[p.index]);
    t->color = place == waiting_ ? waitingColour : keyColour;
  }
}
