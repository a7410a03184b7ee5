#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/log.h"

namespace tr {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "escape",     "space",     "return", "tab", "backspace", "left", "right", "up", "down",
    "a",          "b",         "c",      "d",   "e",         "f",    "g",     "h",  "i",
    "j",          "k",         "l",      "m",   "n",         "o",    "p",     "q",  "r",
    "s",          "t",         "u",      "v",   "w",         "x",    "y",     "z",  "0",
    "1",          "2",         "3",      "4",   "5",         "6",    "7",     "8",  "9",
    "left shift", "left ctrl", "f1",     "f2",  "f3",        "f4"};
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  if (name == "back") return Key::Escape;  // the device back key
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view keyName(Key key) {
  return kKeyNames.at(static_cast<std::size_t>(key));
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.f : it->second;
}

bool Input::setAxis(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    log::warn("axis " + std::string(name) + ": a value that is not finite is ignored");
    return false;
  }
  value = std::clamp(value, -1.f, 1.f);
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
  return true;
}

bool Input::anyKeyDown() const {
  return std::any_of(std::begin(downNow_), std::end(downNow_), [](bool d) { return d; });
}

bool Input::pointerPressed() const {
  if (std::any_of(std::begin(mouseDownNow_), std::end(mouseDownNow_), [](bool d) { return d; })) {
    return true;
  }
  return std::any_of(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool Input::padInUse() const {
  if (!pad_.connected) return false;
  const InputFeel& f = mapping_.feel;
  return stickResponse(pad_.stickX, f) != 0.f || pad_.accelerator > f.triggerDeadZone ||
         pad_.brake > f.triggerDeadZone || pad_.handbrake || pad_.recover;
}

void Input::feedKey(Key k, bool down) {
  pendingKeys_.push_back({k, down});
}

void Input::feedMouseButton(int button, bool down) {
  if (validButton(button)) pendingButtons_.push_back({button, down});
}

void Input::feedTouch(int fingerId, TouchPhase phase, Vec2 position) {
  pendingTouches_.push_back({fingerId, phase, position});
}

bool Input::feedAcceleration(Vec3 a) {
  if (!math::finite(a)) {
    log::warn("acceleration that is not finite is ignored");
    return false;
  }
  acceleration_ = a;
  return true;
}

void Input::beginFrame(float dt) {
  std::fill(std::begin(downNow_), std::end(downNow_), false);
  std::fill(std::begin(upNow_), std::end(upNow_), false);
  for (const KeyEvent& e : pendingKeys_) {
    bool& held = held_[idx(e.key)];
    if (e.down && !held) downNow_[idx(e.key)] = true;
    if (!e.down && held) upNow_[idx(e.key)] = true;
    held = e.down;
  }
  pendingKeys_.clear();

  std::fill(std::begin(mouseDownNow_), std::end(mouseDownNow_), false);
  std::fill(std::begin(mouseUpNow_), std::end(mouseUpNow_), false);
  for (const ButtonEvent& e : pendingButtons_) {
    bool& held = mouseHeld_[e.button];
    if (e.down && !held) mouseDownNow_[e.button] = true;
    if (!e.down && held) mouseUpNow_[e.button] = true;
    held = e.down;
  }
  pendingButtons_.clear();
  if (pendingMouse_) {
    mousePosition_ = *pendingMouse_;
    pendingMouse_.reset();
  }

  // Touches that ended last frame are gone; the others stand still unless moved.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.f);
  }
  for (const TouchEvent& e : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (e.phase == TouchPhase::Began || it == touches_.end()) {
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({e.fingerId, TouchPhase::Began, e.position, Vec2(0.f)});
      continue;
    }
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (it->phase != TouchPhase::Began) it->phase = e.phase;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) it->phase = e.phase;
  }
  pendingTouches_.clear();
  mapping_.apply(*this, pad_, dt);
}

}  // namespace tr
