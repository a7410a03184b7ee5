// SPDX-License-Identifier: MIT
#pragma once
// The retained UI model: canvases, rect transforms, text labels, images and buttons live in the
// scene graph as components. Drawing reads this model; the event system hit-tests it.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/math.h"

namespace tr {

class Engine;
struct ScreenInfo;

struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // origin bottom-left
  bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

// Root of a UI tree. Screen space, scaled from a reference resolution so the layout keeps its
// proportions on every screen.
class Canvas : public WithSurface<Canvas> {
 public:
  static constexpr const char* kType = "Canvas";

  int sortOrder = 0;
  Vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 0.5f;  // 0: scale with width, 1: with height
  bool scaleWithScreen = true;
  // Scale so the whole reference resolution fits the screen, whatever its shape: the layout
  // then has at least the reference's room both ways (menus laid out for 16:9 keep clear of
  // each other at 4:3 and on wide phones alike).
  bool fitInside = false;
  // Whether arrows, Tab and a gamepad move a focus over its buttons (a driving HUD is not).
  bool navigable = true;
  // Laid out and hit as ever, but not painted: a watched run's screens keep working for its
  // replayed touches while the player sees only the road.
  bool drawn = true;
  ObjectRef worldCamera;

  float scaleFactor(const ScreenInfo& screen) const;
  static void describe(auto& s) {
    s.field("sortOrder", &Canvas::sortOrder);
    s.field("referenceResolution", &Canvas::referenceResolution);
    s.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    s.field("fitInside", &Canvas::fitInside);
    s.field("navigable", &Canvas::navigable);
    s.field("drawn", &Canvas::drawn);
    s.field("worldCamera", &Canvas::worldCamera);
  }
};

// The top-level canvases of every live scene, lowest sort order first (drawing order; the
// pointer hits the last one first). Canvases inside another are drawn with it.
std::vector<Canvas*> rootCanvases(Engine& engine);

// Placement of a UI element inside its parent's rect. The object's local position moves it
// further, in screen pixels.
class RectTransform : public WithSurface<RectTransform> {
 public:
  static constexpr const char* kType = "RectTransform";

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.f, 0.f};
  Vec2 sizeDelta{100.f, 100.f};

  // The element's rect in canvas units, and in screen pixels.
  Rect canvasRect(const ScreenInfo& screen) const;
  Rect screenRect(const ScreenInfo& screen) const;
  Canvas* canvas() const;
  static void describe(auto& s) {
    s.field("anchorMin", &RectTransform::anchorMin);
    s.field("anchorMax", &RectTransform::anchorMax);
    s.field("pivot", &RectTransform::pivot);
    s.field("anchoredPosition", &RectTransform::anchoredPosition);
    s.field("sizeDelta", &RectTransform::sizeDelta);
  }
};

// Something drawn, and hit by the pointer when raycastTarget is on.
class Graphic : public Component {
 public:
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  bool raycastTarget = true;
  static void describe(auto& s) {
    s.field("color", &Graphic::color);
    s.field("raycastTarget", &Graphic::raycastTarget);
  }
};

class Image : public WithSurface<Image, Graphic> {
 public:
  static constexpr const char* kType = "Image";

  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  // A generated shape: "circle", "rounded" (corners), "triangle-right" (-left, -up, -down),
  // "" a rectangle.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.f;  // read through fill(), which keeps it in [0, 1]
  // A group: what this image holds is drawn at its opacity too, and hidden with it when the
  // image is switched off (a logo fading as one piece).
  bool group = false;
  float fill() const;
  static void describe(auto& s) {
    Graphic::describe(s);
    s.field("sprite", &Image::sprite);
    s.field("fillAmount", &Image::fillAmount);
    s.field("group", &Image::group);
  }
};

class Text : public WithSurface<Text, Graphic> {
 public:
  static constexpr const char* kType = "Text";

  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 32.f;
  Align alignment = Align::Center;
  Text() { raycastTarget = false; }
  static void describe(auto& s) {
    Graphic::describe(s);
    s.field("text", &Text::text);
    s.field("fontSize", &Text::fontSize);
  }
};

// A call made when a button is clicked: an operation of a component, by name, with an optional
// integer argument, the way controls call their handlers.
struct ButtonBinding {
  ObjectRef target;
  std::string component;
  std::string op;
  std::optional<int> arg;
};

class Button : public WithSurface<Button> {
 public:
  static constexpr const char* kType = "Button";
  static constexpr const char* kGameObjectTarget = "GameObject";

  bool interactable = true;
  bool focusFirst = false;  // where keyboard focus lands first on its canvas
  std::vector<ButtonBinding> onClick;

  // Binds an operation of component class C on `target` by member pointer, so that a wrong name
  // fails to compile; the binding keeps the operation's protocol name from C's table.
  template <class C>
  Button& bind(GameObject& target, void (C::*op)()) {
    return bind(target, C::kType, std::string(surfaceOf<C>().nameOf(op)));
  }
  template <class C>
  Button& bind(GameObject& target, void (C::*op)(int), int arg) {
    return bind(target, C::kType, std::string(surfaceOf<C>().nameOf(op)), arg);
  }
  template <class C>
  Button& bind(GameObject& target, void (C::*op)(bool), bool arg) {
    return bind(target, C::kType, std::string(surfaceOf<C>().nameOf(op)), arg ? 1 : 0);
  }
  // Switches `target` on or off.
  Button& bindSetActive(GameObject& target, bool active) {
    return bind(target, kGameObjectTarget, "SetActive", active ? 1 : 0);
  }
  // By names, for bindings that come from data; an unknown name is reported at click time.
  Button& bind(GameObject& target, std::string component, std::string op,
               std::optional<int> arg = std::nullopt);
  // Runs every binding; a binding that cannot be reached is reported and skipped.
  void click();
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  PointerMask pointerEvents() const override;
  void onPointerEvent(PointerEventKind kind, const PointerEvent& e) override;
  static void describe(auto& s) {
    s.field("interactable", &Button::interactable);
    s.op("click", &Button::click);
  }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace tr
