// SPDX-License-Identifier: MIT
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/live_memo.h"
#include "platform/log.h"
#include "platform/ui/event_system.h"

namespace tr {

float Canvas::scaleFactor(const ScreenInfo& screen) const {
  if (!scaleWithScreen || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
  if (fitInside) {
    return std::min(static_cast<float>(screen.width) / referenceResolution.x,
                    static_cast<float>(screen.height) / referenceResolution.y);
  }
  // Blend the width and height ratios in log space, so halving one and doubling the other
  // balances out.
  float logW = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
  float m = math::clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * m);
}

std::vector<Canvas*> rootCanvases(Engine& engine) {
  // Asked several times a frame (events, focus, painting): the tree is walked again only once
  // it changed; the order is taken each time, as a sort order is a plain field.
  thread_local LiveMemo<std::vector<Canvas*>> kept;
  std::vector<Canvas*> canvases = kept.get(engine, [&engine] {
    std::vector<Canvas*> found;
    engine.forEachActiveObject([&](GameObject& o) {
      auto* c = o.getComponent<Canvas>();
      if (!c || !c->isActiveAndEnabled()) return;
      for (GameObject* p = o.parent(); p; p = p->parent()) {
        if (p->getComponent<Canvas>()) return;
      }
      found.push_back(c);
    });
    return found;
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

Canvas* RectTransform::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* c = o->getComponent<Canvas>()) return c;
  }
  return nullptr;
}

Rect RectTransform::canvasRect(const ScreenInfo& screen) const {
  Rect parentRect;
  GameObject* parent = gameObject().parent();
  RectTransform* parentRt = parent ? parent->getComponent<RectTransform>() : nullptr;
  if (parentRt && !gameObject().getComponent<Canvas>()) {
    parentRect = parentRt->canvasRect(screen);
  } else {
    const Canvas* c = canvas();
    float s = c ? c->scaleFactor(screen) : 1.f;
    parentRect = {0.f, 0.f, screen.width / s, screen.height / s};
    // An object with its own Canvas covers the whole screen in canvas units; its anchors and
    // offsets are ignored.
    if (gameObject().getComponent<Canvas>()) return parentRect;
  }
  Vec2 pMin{parentRect.x, parentRect.y};
  Vec2 pSize{parentRect.width, parentRect.height};
  Vec2 aMin = pMin + anchorMin * pSize;
  Vec2 aMax = pMin + anchorMax * pSize;
  Vec2 scale{gameObject().transform().localScale()};
  // Anchors that coincide make sizeDelta the full size; anchors set apart make it an addition to
  // the stretched span.
  Vec2 size = (aMax - aMin + sizeDelta) * scale;
  // The transform's own offset counts in screen pixels, as a screen-space canvas has it (a
  // strip glided by half a screen, a bar moved down by the banner's height).
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor(screen) : 1.f;
  // Divided by the scale because screenRect multiplies by it again: 360 pixels at scale 2 are 180
  // units here and 360 on screen.
  const Vec2 moved = Vec2(gameObject().transform().localPosition()) / (s > 0.f ? s : 1.f);
  Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition + moved;
  // Scaling grows the rect around its pivot. In an 800x600 parent with anchors and pivot at 0.5, a
  // 200x100 size and an offset of (0, 50) put the pivot at (400, 350) and the corner at (300,
  // 300). Rotation doesn't enter into it, so a turned wheel keeps its rect.
  Vec2 lo = pivotPoint - pivot * size;
  return {lo.x, lo.y, size.x, size.y};
}

Rect RectTransform::screenRect(const ScreenInfo& screen) const {
  const Canvas* c = canvas();
  float s = c ? c->scaleFactor(screen) : 1.f;
  Rect r = canvasRect(screen);
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

float Image::fill() const {
  // The finite check comes first because clamping can't be relied on to turn NaN into a number.
  return std::isfinite(fillAmount) ? math::clamp01(fillAmount) : 0.f;
}

Button& Button::bind(GameObject& target, std::string component, std::string op,
                     std::optional<int> arg) {
  // Adds to the bindings already there and returns the button, so calls can be chained.
  onClick.push_back({ObjectRef(target), std::move(component), std::move(op), arg});
  return *this;
}

void Button::click() {
  // Copy: a handler may rebind or destroy this button.
  std::vector<ButtonBinding> bindings = onClick;
  for (const auto& b : bindings) {
    GameObject* target = b.target.get();
    if (!target) {
      log::warn("button " + gameObject().path() + ": its target is gone");
      // A failed binding is logged and skipped; those after it still run.
      continue;
    }
    // A button may switch an object on or off itself: "GameObject" / "SetActive" with 0 or 1.
    if (b.component == kGameObjectTarget && b.op == "SetActive" && b.arg) {
      target->setActive(*b.arg != 0);
      continue;
    }
    Component* c = target->findComponent(b.component);
    if (!c) {
      log::warn("button " + gameObject().path() + ": no " + b.component + " on " + target->path());
      continue;
    }
    if (auto err = callOperation(*c, b.op, b.arg)) {
      log::warn("button " + gameObject().path() + ": " + *err);
    }
  }
}

// The mask doesn't depend on interactable, so a disabled-looking button still takes the click and
// its ancestors don't get it.
PointerMask Button::pointerEvents() const {
  return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up) |
         pointerBit(PointerEventKind::Enter) | pointerBit(PointerEventKind::Exit) |
         pointerBit(PointerEventKind::Click);
}

void Button::onPointerEvent(PointerEventKind kind, const PointerEvent&) {
  switch (kind) {
    case PointerEventKind::Down:
      pressed_ = true;
      break;
    case PointerEventKind::Up:
      pressed_ = false;
      break;
    case PointerEventKind::Enter:
      hovered_ = true;
      break;
    case PointerEventKind::Exit:
      hovered_ = false;
      break;
    case PointerEventKind::Click:
      if (interactable && isActiveAndEnabled()) click();
      break;
    default:
      break;
  }
}

}  // namespace tr
