// SPDX-License-Identifier: MIT
#pragma once
// Keyboard and gamepad use of the menus: arrows (or a pad's stick and d-pad) move a visible
// focus between the buttons of the topmost navigable canvas, Tab and Shift+Tab walk them in
// order, Enter (or the pad's A) presses the focused one. The focus shows once the player uses a
// key, and hides again when the mouse moves or a screen is touched.
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/math.h"

namespace tr {

class Engine;
class Input;
class GameObject;
class Button;

class FocusNavigator {
 public:
  explicit FocusNavigator(Engine& engine) : engine_(engine) {}

  // The focused button's object while the focus is shown, else nullptr.
  GameObject* focused() const;
  bool visible() const { return visible_; }
  void setFocus(GameObject* object);
  // The buttons that can take the focus now, in scene order.
  std::vector<Button*> candidates() const;

  // Reads this frame's keys; `pointerMoved` hides the focus.
  void process(Input& input, bool pointerMoved);
  // While something else takes the keys (a settings row waiting for the key to bind), they
  // move and press nothing; the focus stays where it is.
  void setKeysTaken(bool taken) { keysTaken_ = taken; }
  bool keysTaken() const { return keysTaken_; }

 private:
  GameObject* pick(const std::vector<Button*>& among, Vec2 direction) const;
  Engine& engine_;
  ObjectRef focus_;
  bool visible_ = false;
  bool keys_ = false;  // the player is using keys (or a pad) rather than a pointer
  bool keysTaken_ = false;
};

}  // namespace tr
