// SPDX-License-Identifier: MIT
#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/log.h"

namespace tr {

// Turns what backends feed between frames into input state that holds still for one frame. Keys,
// buttons, the mouse position and touches are queued, and beginFrame applies them in order;
// acceleration, the pad and named axes are stored at once. Feeds pass the fed() gate, which
// refuses them outside a frame when live input is off and no replay is running. With the journal
// on, accepted feeds from outside a frame are also kept, and replay sends such events back through
// the same feed methods. Each beginFrame needs its endFrame, or later feeds would count as the
// frame's own and go unrecorded.
std::optional<Key> Input::firstKeyDown() const {
  for (std::size_t k = 0; k < kKeys; ++k) {
    if (downNow_[k]) return static_cast<Key>(k);
  }
  return std::nullopt;
}

bool Input::actionHeld(Action a) const {
  // An action may have several keys, and one is enough; empty slots are skipped.
  for (const auto& k : bindings().keys(a)) {
    if (k && getKey(*k)) return true;
  }
  return false;
}

bool Input::actionDown(Action a) const {
  for (const auto& k : bindings().keys(a)) {
    if (k && getKeyDown(*k)) return true;
  }
  return false;
}

bool Input::actionHeldOrTapped(Action a) const {
  for (const auto& k : bindings().keys(a)) {
    if (k && heldOrTapped(*k)) return true;
  }
  return false;
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.f : it->second;
}

bool Input::setAxis(std::string_view name, float value) {
  // Outside a frame it comes from a backend (the on-screen controls and the key mapping set it
  // within one); a replay gives these instead.
  if (!fed()) return false;
  // Tested before the clamp, which would let NaN through and turn infinity into 1.
  if (!std::isfinite(value)) {
    log::warn("axis " + std::string(name) + ": a value that is not finite is ignored");
    return false;
  }
  value = std::clamp(value, -1.f, 1.f);
  // Compared after clamping, so feeding 1.5 to an axis that already stands at 1 records nothing.
  // An unknown axis reads 0, so a first 0 is not recorded either.
  if (!inFrame_ && journal_ && axis(name) != value) {
    keep(InputEvent::of(InputEvent::Kind::Axis, 0, 0, Vec3(value, 0.f, 0.f), std::string(name)));
  }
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
  // The stick counts by its response, not its raw value, so a deflection that the curve turns into
  // 0 is no use of the pad.
  return stickResponse(pad_.stickX, f) != 0.f || pad_.accelerator > f.triggerDeadZone ||
         pad_.brake > f.triggerDeadZone || pad_.handbrake || pad_.recover;
}

void Input::feedKey(Key k, bool down) {
  if (!fed()) return;
  pendingKeys_.push_back({k, down});
  keep(InputEvent::of(InputEvent::Kind::Key, static_cast<int>(k), down ? 1 : 0));
}

void Input::feedMouseButton(int button, bool down) {
  // The button number is checked here because beginFrame indexes its arrays with it unchecked.
  if (!fed() || !validButton(button)) return;
  pendingButtons_.push_back({button, down});
  keep(InputEvent::of(InputEvent::Kind::MouseButton, button, down ? 1 : 0));
}

void Input::feedMousePosition(Vec2 p) {
  if (!fed()) return;
  // Compares with the position the next frame would show: the waiting one if there is one, else
  // the current. From (5,5), feeding (8,5) twice records one event; going back to (5,5) then
  // records another.
  if (journal_ && p != (pendingMouse_ ? *pendingMouse_ : mousePosition_)) {
    keep(InputEvent::of(InputEvent::Kind::MousePosition, 0, 0, Vec3(p, 0.f)));
  }
  pendingMouse_ = p;
}

void Input::feedTouch(int fingerId, TouchPhase phase, Vec2 position) {
  if (!fed()) return;
  pendingTouches_.push_back({fingerId, phase, position});
  keep(InputEvent::of(InputEvent::Kind::Touch, fingerId, static_cast<int>(phase),
                      Vec3(position, 0.f)));
}

bool Input::feedAcceleration(Vec3 a) {
  if (!fed()) return false;
  if (!math::finite(a)) {
    log::warn("acceleration that is not finite is ignored");
    return false;
  }
  if (a != acceleration_) keep(InputEvent::of(InputEvent::Kind::Acceleration, 0, 0, a));
  acceleration_ = a;
  return true;
}

void Input::feedPad(const PadState& pad) {
  if (!fed()) return;
  // A pad state fed again unchanged is not recorded again, so the journal grows with changes and
  // not with the number of feeds.
  if (journal_ && !(pad == journalledPad_)) {
    InputEvent e = InputEvent::of(InputEvent::Kind::Pad);
    e.pad = pad;
    keep(std::move(e));
    journalledPad_ = pad;
  }
  pad_ = pad;
}

// Switching either way drops what was kept. Later changes are measured from here: while frames
// last kFixedFrameTime no FrameTime event is written, so a reader of the journal has to start from
// that value.
void Input::setJournal(bool on) {
  journal_ = on;
  pendingJournal_.clear();
  frameJournal_.clear();
  journalledFrameTime_ = Time::kFixedFrameTime;
  journalledPad_ = pad_;
}

void Input::keep(InputEvent e) {
  // What the frame itself feeds (the key mapping's tilt, say) comes again when it is replayed.
  if (journal_ && !inFrame_) pendingJournal_.push_back(std::move(e));
}

// Only journals the event, without the fed() gate; no input state changes, and inside a frame or
// with the journal off it is dropped.
void Input::note(InputEvent e) {
  keep(std::move(e));
}

void Input::replay(const InputEvent& e) {
  // Opens the fed() gate for this one event while live input is off.
  replaying_ = true;
  switch (e.kind) {
    case InputEvent::Kind::Key:
      // The code becomes an array index in beginFrame, so an event with a key out of range is
      // skipped.
      if (e.code >= 0 && e.code < static_cast<int>(Key::Count)) {
        feedKey(static_cast<Key>(e.code), e.detail != 0);
      }
      break;
    case InputEvent::Kind::MouseButton:
      feedMouseButton(e.code, e.detail != 0);
      break;
    case InputEvent::Kind::MousePosition:
      feedMousePosition(Vec2(e.value));
      break;
    case InputEvent::Kind::Touch:
      if (e.detail >= 0 && e.detail <= static_cast<int>(TouchPhase::Canceled)) {
        feedTouch(e.code, static_cast<TouchPhase>(e.detail), Vec2(e.value));
      }
      break;
    case InputEvent::Kind::Acceleration:
      feedAcceleration(e.value);
      break;
    case InputEvent::Kind::Pad:
      feedPad(e.pad);
      break;
    case InputEvent::Kind::Axis:
      setAxis(e.name, e.value.x);
      break;
    case InputEvent::Kind::Pointer:
    case InputEvent::Kind::AppPause:
    case InputEvent::Kind::FrameTime:
      break;  // the engine's and the event system's, not Input's
  }
  replaying_ = false;
}

void Input::beginFrame(float dt) {
  // Set first, so that the axes the mapping sets below are accepted even with live input off, and
  // are not journalled.
  inFrame_ = true;
  if (journal_) {
    // The swap hands over the events fed since the last frame and replaces the previous frame's
    // list, so a recorder must read journalled() before the next beginFrame.
    frameJournal_.swap(pendingJournal_);
    pendingJournal_.clear();
    // Only a change is written: after a frame of 0.02 s, frames of 0.02, 0.03 and 0.03 s give a
    // single event, at the second of them.
    if (dt != journalledFrameTime_) {
      frameJournal_.push_back(
          InputEvent::of(InputEvent::Kind::FrameTime, 0, 0, Vec3(dt, 0.f, 0.f)));
      journalledFrameTime_ = dt;
    }
  }
  std::fill(std::begin(downNow_), std::end(downNow_), false);
  std::fill(std::begin(upNow_), std::end(upNow_), false);
  // Edges are found event by event, not by comparing the states before and after. A key pressed
  // and let go between two frames ends up not held, yet reads as both down and up this frame; a
  // repeated down while held gives no new edge.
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
  // Must follow the removal above, since this reset would overwrite the ended phases it looks for.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.f);
  }
  for (const TouchEvent& e : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // A finger that begins again replaces its old entry, so there is one touch per finger. A move
    // from a finger not listed starts a touch as well.
    if (e.phase == TouchPhase::Began || it == touches_.end()) {
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({e.fingerId, TouchPhase::Began, e.position, Vec2(0.f)});
      continue;
    }
    // Adds up over the frame and needs the old position, so it comes before the assignment: moves
    // from x 10 to 14 to 20 give a delta of 4 + 6 = 10.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // A touch that began this frame still reads Began after moving in it, so the press is not
    // lost.
    if (it->phase != TouchPhase::Began) it->phase = e.phase;
    // An end overrides even Began; otherwise the next frame would not remove the touch and it
    // would stay on as Stationary.
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) it->phase = e.phase;
  }
  pendingTouches_.clear();
  // Runs last, so the axes move by the keys and pad as they stand in this frame.
  mapping_.apply(*this, pad_, dt);
}

}  // namespace tr
