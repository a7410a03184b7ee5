// SPDX-License-Identifier: MIT
#pragma once
// Routes pointer events to UI elements by hit testing the canvases: the topmost graphic under
// the pointer is hit, and the event goes to the nearest object, from it upwards, that has a
// component taking that kind of event.
#include <map>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/math.h"
#include "platform/ui/focus.h"

namespace tr {

class Engine;
class Input;
class GameObject;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0.f};
  Vec2 delta{0.f};
  Vec2 pressPosition{0.f};
  ObjectRef target;  // the object the event was routed to
};

// Where an object stands in the live scenes, by place rather than by name (names repeat):
// "<scene>/<root index>/<child index>/...". A replay names the objects it presses this way.
std::string placePath(const GameObject& object);
GameObject* findByPlace(Engine& engine, std::string_view path);

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10.f;  // pixels before a press becomes a drag

  explicit EventSystem(Engine& engine) : engine_(engine), focus_(engine) {}

  // The topmost hit graphic under a screen position, or nullptr.
  GameObject* raycast(Vec2 screenPosition) const;
  // The object, from `hit` upwards, that takes `kind`.
  GameObject* handlerFor(GameObject* hit, PointerEventKind kind) const;

  // Pointer primitives; the mouse and touches of Input come through these each frame.
  void pointerMove(int pointerId, Vec2 position);
  void pointerDown(int pointerId, Vec2 position);
  void pointerUp(int pointerId, Vec2 position);

  // Sends one event to an object's handler (found from it upwards). False when none takes it.
  bool send(GameObject& object, PointerEventKind kind, Vec2 position, int pointerId = 0);
  // Down, up and click on a UI element, as a tap would make them.
  bool click(GameObject& object);

  void process(Input& input);

  // The keyboard and gamepad focus over the menus' buttons.
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

 private:
  struct PointerState {
    Vec2 position{0.f};
    Vec2 pressPosition{0.f};
    ObjectRef hovered;
    ObjectRef pressed;    // handler of Down
    ObjectRef clickable;  // handler of Click at press time
    ObjectRef dragging;
    ObjectRef dragCandidate;
    bool isDown = false;
  };
  void deliver(GameObject* handler, PointerEventKind kind, const PointerEvent& e);
  PointerEvent makeEvent(int id, const PointerState& s, Vec2 delta) const;

  Engine& engine_;
  FocusNavigator focus_;
  std::map<int, PointerState> pointers_;
};

}  // namespace tr
