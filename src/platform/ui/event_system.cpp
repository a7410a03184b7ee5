// SPDX-License-Identifier: MIT
#include "platform/ui/event_system.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/widgets.h"

namespace tr {

namespace {
// Turns mouse and touch input into hover, press, click and drag events on scene objects. process
// feeds each pointer through pointerMove, pointerDown and pointerUp, which hit-test with raycast,
// climb to a handler with handlerFor and hand over through deliver. What a pointer hovers, presses
// and drags is kept per id in pointers_ between calls, as object references because handlers may
// destroy objects. Both pointerDown and pointerUp start with a move, so hover and drag state are
// current before the press changes. send and click go straight to an object without a hit test.
bool takes(const GameObject& o, PointerEventKind kind) {
  for (const auto& c : o.components()) {
    if (c->isActiveAndEnabled() && (c->pointerEvents() & pointerBit(kind))) return true;
  }
  return false;
}

// Visits a parent before its children and siblings in order, each hit replacing the last, so the
// final one is on top. Children are tested even when the parent is missed, as they may lie outside
// its rect.
void collectHits(GameObject& o, Vec2 p, const ScreenInfo& screen, GameObject*& top) {
  if (!o.activeInHierarchy()) return;
  auto* g = o.getComponent<Graphic>();
  auto* rt = o.getComponent<RectTransform>();
  if (g && rt && g->raycastTarget && g->isActiveAndEnabled() &&
      rt->screenRect(screen).contains(p)) {
    top = &o;  // later in drawing order is on top
  }
  for (const auto& ch : o.children()) collectHits(*ch, p, screen, top);
}
}  // namespace

GameObject* EventSystem::raycast(Vec2 p) const {
  std::vector<Canvas*> canvases = rootCanvases(engine_);
  GameObject* top = nullptr;
  for (Canvas* c : canvases) {
    GameObject* hit = nullptr;
    collectHits(c->gameObject(), p, engine_.screen(), hit);
    // rootCanvases sorts by rising sort order, so a later canvas's hit beats an earlier one.
    if (hit) top = hit;
  }
  return top;
}

GameObject* EventSystem::handlerFor(GameObject* hit, PointerEventKind kind) const {
  for (GameObject* o = hit; o; o = o->parent()) {
    if (o->activeInHierarchy() && takes(*o, kind)) return o;
  }
  return nullptr;
}

void EventSystem::deliver(GameObject* handler, PointerEventKind kind, const PointerEvent& e) {
  if (!handler) return;
  ObjectRef keep(handler);
  PointerEvent routed = e;
  routed.target = keep;
  const auto& list = handler->components();
  // Gathered first, because a handler may change the component list. `keep` is tested before each
  // component is touched, since an earlier one may have destroyed the object.
  std::vector<Component*> targets;
  for (const auto& c : list) {
    if (c->isActiveAndEnabled() && (c->pointerEvents() & pointerBit(kind))) targets.push_back(c);
  }
  for (Component* c : targets) {
    if (keep && c->isActiveAndEnabled()) c->onPointerEvent(kind, routed);
  }
}

PointerEvent EventSystem::makeEvent(int id, const PointerState& s, Vec2 delta) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = s.position;
  e.delta = delta;
  e.pressPosition = s.pressPosition;
  return e;
}

void EventSystem::pointerMove(int id, Vec2 p) {
  PointerState& s = pointers_[id];
  Vec2 delta = p - s.position;
  s.position = p;
  GameObject* hit = raycast(p);
  if (hit != s.hovered.get()) {
    PointerEvent e = makeEvent(id, s, delta);
    deliver(handlerFor(s.hovered.get(), PointerEventKind::Exit), PointerEventKind::Exit, e);
    s.hovered = hit;
    deliver(handlerFor(hit, PointerEventKind::Enter), PointerEventKind::Enter, e);
  }
  if (!s.isDown || delta == Vec2(0.f)) return;
  // A press at (100, 100) moved to (106, 108) is exactly 10 pixels away and starts the drag; this
  // same call then sends both BeginDrag and Drag.
  if (!s.dragging && s.dragCandidate && glm::length(p - s.pressPosition) >= kDragThreshold) {
    s.dragging = s.dragCandidate;
    if (s.pressed.get() != s.dragging.get()) {
      // Dragging something else than what was pressed cancels the press.
      deliver(s.pressed.get(), PointerEventKind::Up, makeEvent(id, s, delta));
      s.pressed = nullptr;
      // Without this, letting go over the same object would still click it.
      s.clickable = nullptr;
    }
    deliver(s.dragging.get(), PointerEventKind::BeginDrag, makeEvent(id, s, delta));
  }
  if (s.dragging) deliver(s.dragging.get(), PointerEventKind::Drag, makeEvent(id, s, delta));
}

void EventSystem::pointerDown(int id, Vec2 p) {
  pointerMove(id, p);
  PointerState& s = pointers_[id];
  s.isDown = true;
  s.pressPosition = p;
  GameObject* hit = raycast(p);
  // Each kind is looked up on its own, so a press on a button inside a draggable list can press
  // the button and drag the list.
  s.pressed = handlerFor(hit, PointerEventKind::Down);
  s.clickable = handlerFor(hit, PointerEventKind::Click);
  s.dragCandidate = handlerFor(hit, PointerEventKind::Drag);
  if (!s.dragCandidate) s.dragCandidate = handlerFor(hit, PointerEventKind::BeginDrag);
  s.dragging = nullptr;
  deliver(s.pressed.get(), PointerEventKind::Down, makeEvent(id, s, Vec2(0.f)));
}

void EventSystem::pointerUp(int id, Vec2 p) {
  pointerMove(id, p);
  PointerState& s = pointers_[id];
  if (!s.isDown) return;
  PointerEvent e = makeEvent(id, s, Vec2(0.f));
  deliver(s.pressed.get(), PointerEventKind::Up, e);
  // The hit test comes after Up, whose handler may have changed what is there. A click needs the
  // same handler at press and release.
  GameObject* releasedOn = handlerFor(raycast(p), PointerEventKind::Click);
  if (s.clickable && releasedOn == s.clickable.get()) {
    deliver(releasedOn, PointerEventKind::Click, e);
  }
  if (s.dragging) deliver(s.dragging.get(), PointerEventKind::EndDrag, e);
  s.isDown = false;
  s.pressed = s.clickable = s.dragging = s.dragCandidate = nullptr;
}

std::string placePath(const GameObject& object) {
  std::string path;
  for (const GameObject* o = &object; o; o = o->parent()) {
    path.insert(0, "/" + std::to_string(o->siblingIndex()));
  }
  return object.scene().name() + path;
}

GameObject* findByPlace(Engine& engine, std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return nullptr;
  const std::string_view sceneName = path.substr(0, slash);
  const Scene* scene = nullptr;
  // There is no break: among scenes with the same name the last one wins.
  for (Scene* s : engine.scenes().liveScenes()) {
    if (s->name() == sceneName) scene = s;
  }
  if (!scene) return nullptr;
  GameObject* at = nullptr;
  std::string_view rest = path.substr(slash + 1);
  while (!rest.empty()) {
    // For "Menu/1/0" the first pass reads 1 as the root index, the second reads 0 as its child.
    // With no further slash, npos is cut to the length of the rest.
    const std::size_t end = std::min(rest.find('/'), rest.size());
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, index);
    // The whole segment must be a number: "1x" stops short and an empty one is an error.
    if (ec != std::errc() || ptr != rest.data() + end) return nullptr;
    if (!at) {
      std::size_t i = 0;
      for (GameObject* root : scene->roots()) {
        if (i++ == index) at = root;
      }
    } else {
      at = at->child(index);
    }
    if (!at) return nullptr;
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
  }
  return at;
}

bool EventSystem::send(GameObject& object, PointerEventKind kind, Vec2 position, int pointerId) {
  if (!engine_.inFrame() && engine_.input().journalling()) {
    // From outside a frame (a script, the autopilot): a replay sends it again to the same place.
    engine_.input().note(InputEvent::of(InputEvent::Kind::Pointer, pointerId,
                                        static_cast<int>(kind), Vec3(position, 0.f),
                                        placePath(object)));
  }
  GameObject* handler = handlerFor(&object, kind);
  if (!handler) return false;
  PointerEvent e;
  e.pointerId = pointerId;
  e.position = position;
  e.pressPosition = position;
  deliver(handler, kind, e);
  return true;
}

bool EventSystem::click(GameObject& object) {
  Vec2 centre{0.f};
  if (auto* rt = object.getComponent<RectTransform>()) {
    Rect r = rt->screenRect(engine_.screen());
    centre = {r.x + r.width / 2, r.y + r.height / 2};
  }
  bool any = send(object, PointerEventKind::Down, centre);
  // send stands first: with `any` in front, the || would skip it once an earlier event was taken.
  any = send(object, PointerEventKind::Up, centre) || any;
  any = send(object, PointerEventKind::Click, centre) || any;
  return any;
}

void EventSystem::process(Input& input) {
  constexpr int kMouse = -1;
  Vec2 mouse = input.mousePosition();
  auto it = pointers_.find(kMouse);
  // Worked out before pointerMove overwrites the position. The first call only registers the mouse
  // and doesn't count as a move, so it doesn't hide the focus.
  const bool mouseMoved = it != pointers_.end() && it->second.position != mouse;
  if (it == pointers_.end() || it->second.position != mouse) pointerMove(kMouse, mouse);
  if (input.getMouseButtonDown(0)) pointerDown(kMouse, mouse);
  if (input.getMouseButtonUp(0)) pointerUp(kMouse, mouse);

  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        pointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        pointerUp(t.fingerId, t.position);
        // A lifted finger hovers nothing.
        PointerState& s = pointers_[t.fingerId];
        // Sent before the erase, which ends the life of `s`.
        deliver(handlerFor(s.hovered.get(), PointerEventKind::Exit), PointerEventKind::Exit,
                makeEvent(t.fingerId, s, Vec2(0.f)));
        pointers_.erase(t.fingerId);
        break;
      }
      case TouchPhase::Stationary:
        break;
    }
  }
  focus_.process(input, mouseMoved || input.getMouseButtonDown(0) || !input.touches().empty());
}

}  // namespace tr
