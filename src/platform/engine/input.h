// SPDX-License-Identifier: MIT
#pragma once
// What the player is doing this frame. Backends (the window, the drive protocol) feed events;
// the engine applies them at the start of a frame, so "down this frame" holds for one frame.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/axis_mapping.h"
#include "platform/engine/key_bindings.h"
#include "platform/engine/keys.h"
#include "platform/math.h"

namespace tr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.f};       // pixels, origin bottom-left
  Vec2 deltaPosition{0.f};  // since the last frame
};

// One thing fed to the game between two frames, as a replay keeps it: what the backends (the
// window, the drive protocol, the autopilot) did, in order, and the frame's own time.
struct InputEvent {
  enum class Kind : unsigned char {
    Key,            // code: the key; detail: 1 down, 0 up
    MouseButton,    // code: the button; detail: 1 down, 0 up
    MousePosition,  // value: x, y
    Touch,          // code: the finger; detail: the phase; value: x, y
    Acceleration,   // value
    Pad,            // pad
    Axis,           // name; value.x
    Pointer,        // name: the object's path; code: the pointer; detail: the event; value: x, y
    AppPause,       // detail: 1 to the background, 0 back
    FrameTime,      // value.x: the frame's real seconds (recorded when it changes)
  };
  Kind kind = Kind::Key;
  int code = 0;
  int detail = 0;
  Vec3 value{0.f};
  PadState pad;
  std::string name;

  static InputEvent of(Kind kind, int code = 0, int detail = 0, Vec3 value = Vec3(0.f),
                       std::string name = {}) {
    InputEvent e;
    e.kind = kind;
    e.code = code;
    e.detail = detail;
    e.value = value;
    e.name = std::move(name);
    return e;
  }
  bool operator==(const InputEvent&) const = default;
};

class Input {
 public:
  bool getKey(Key k) const { return held_[idx(k)]; }
  bool getKeyDown(Key k) const { return downNow_[idx(k)]; }
  bool getKeyUp(Key k) const { return upNow_[idx(k)]; }
  // Held now, or pressed and let go since the last frame: a quick tap reads as a hold of one
  // frame, where getKey alone would miss it.
  bool heldOrTapped(Key k) const { return held_[idx(k)] || downNow_[idx(k)]; }
  bool anyKeyDown() const;
  // The first key pressed this frame, in key order (the settings screen waiting for one).
  std::optional<Key> firstKeyDown() const;

  // The driving actions, by the keys bound to them.
  const KeyBindings& bindings() const { return mapping_.bindings; }
  void setBindings(const KeyBindings& bindings) { mapping_.bindings = bindings; }
  bool actionHeld(Action a) const;
  bool actionDown(Action a) const;
  bool actionHeldOrTapped(Action a) const;

  static constexpr int kMouseButtons = 3;
  bool getMouseButton(int b) const { return validButton(b) && mouseHeld_[b]; }
  bool getMouseButtonDown(int b) const { return validButton(b) && mouseDownNow_[b]; }
  bool getMouseButtonUp(int b) const { return validButton(b) && mouseUpNow_[b]; }
  Vec2 mousePosition() const { return mousePosition_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }

  Vec3 acceleration() const { return acceleration_; }

  // A mouse button or a finger went down this frame.
  bool pointerPressed() const;
  // The gamepad drives this frame: its stick or a trigger past its dead zone, or a button held.
  bool padInUse() const;

  // Named virtual axes, fed by on-screen controls, keys and the drive protocol. Unknown axes
  // read 0; values are clamped to [-1, 1]; a value that is not finite is refused.
  float axis(std::string_view name) const;
  bool setAxis(std::string_view name, float value);

  // Feeding, from backends.
  void feedKey(Key k, bool down);
  void feedMouseButton(int button, bool down);
  void feedMousePosition(Vec2 p);
  void feedTouch(int fingerId, TouchPhase phase, Vec2 position);
  bool feedAcceleration(Vec3 a);
  void feedPad(const PadState& pad);

  // How keys and the pad move the driving axes (rates, dead zone, response curve).
  InputFeel& feel() { return mapping_.feel; }

  // Applies what was fed since the last frame, then moves the driving axes by what is held over
  // `dt` seconds of real time.
  void beginFrame(float dt = 0.f);
  void endFrame() { inFrame_ = false; }

  // The journal a recorder reads: while it is on, what is fed outside a frame is kept, and each
  // frame's beginning hands it over as journalled() (with the frame time when it changed).
  void setJournal(bool on);
  bool journalling() const { return journal_; }
  const std::vector<InputEvent>& journalled() const { return frameJournal_; }
  // Something fed outside a frame that Input does not apply itself (a pointer event sent to an
  // object, the application going to the background).
  void note(InputEvent e);
  // With live input off, the backends' feeds are dropped: a replay plays instead, through
  // replay(), which applies one recorded event as its backend fed it.
  void setLive(bool live) { live_ = live; }
  bool live() const { return live_; }
  void replay(const InputEvent& e);

 private:
  static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
  static bool validButton(int b) { return b >= 0 && b < kMouseButtons; }

  struct KeyEvent {
    Key key;
    bool down;
  };
  struct ButtonEvent {
    int button;
    bool down;
  };
  struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };

  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  bool held_[kKeys]{};
  bool downNow_[kKeys]{};
  bool upNow_[kKeys]{};
  bool mouseHeld_[kMouseButtons]{};
  bool mouseDownNow_[kMouseButtons]{};
  bool mouseUpNow_[kMouseButtons]{};
  Vec2 mousePosition_{0.f};
  std::optional<Vec2> pendingMouse_;
  std::vector<KeyEvent> pendingKeys_;
  std::vector<ButtonEvent> pendingButtons_;
  std::vector<TouchEvent> pendingTouches_;
  std::vector<Touch> touches_;
  Vec3 acceleration_{0.f};
  std::map<std::string, float, std::less<>> axes_;
  PadState pad_;
  AxisMapping mapping_;

  // Whether a feed is taken: within a frame always (the frame's own work), outside one from the
  // live backends or from a replay, as live input is on or off.
  bool fed() const { return inFrame_ || live_ || replaying_; }
  void keep(InputEvent e);

  bool inFrame_ = false;
  bool live_ = true;
  bool replaying_ = false;
  bool journal_ = false;
  std::vector<InputEvent> pendingJournal_;
  std::vector<InputEvent> frameJournal_;
  float journalledFrameTime_ = 0.f;
  PadState journalledPad_;
};

}  // namespace tr
