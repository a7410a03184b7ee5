// SPDX-License-Identifier: MIT
#include "platform/render/picture_signature.h"

#include <cstring>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace tr {

namespace {

struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(std::string_view s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
};

}  // namespace

std::uint64_t pictureSignature(Engine& engine) {
  Hash h;
  const ScreenInfo& screen = engine.screen();
  h.add(screen.width);
  h.add(screen.height);
  const GameObject* focus = engine.eventSystem().focus().focused();
  h.add(focus);
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    h.add(&o);
    // The values, not the change count: a part posed again where it was (a car's wheels while
    // the game is paused) draws the same picture.
    const Transform& t = o.transform();
    h.add(t.localPosition());
    h.add(t.localRotation());
    h.add(t.localScale());
    for (const auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      const Component* p = c;
      h.add(p);
      if (auto* r = dynamic_cast<const MeshRenderer*>(p)) {
        h.add(r->mesh.get());
        h.add(r->material.color);
        h.add(r->material.textureOffset);
        h.add(r->material.emission);
        for (const auto& [name, colour] : r->material.colors) h.add(colour);
      } else if (auto* cam = dynamic_cast<const Camera*>(p)) {
        h.add(cam->fieldOfView);
      } else if (auto* rt = dynamic_cast<const RectTransform*>(p)) {
        h.add(rt->anchorMin);
        h.add(rt->anchorMax);
        h.add(rt->pivot);
        h.add(rt->anchoredPosition);
        h.add(rt->sizeDelta);
      } else if (auto* img = dynamic_cast<const Image*>(p)) {
        h.add(img->color);
        h.add(img->fillAmount);
        h.add(std::string_view(img->sprite));
      } else if (auto* t = dynamic_cast<const Text*>(p)) {
        h.add(std::string_view(t->text));
        h.add(t->color);
        h.add(t->fontSize);
      } else if (auto* canvas = dynamic_cast<const Canvas*>(p)) {
        h.add(canvas->sortOrder);
      }
    }
  });
  // Between two steps the transforms stand still while the picture moves on.
  for (const DrawnPoses::Moved& m : engine.drawnPoses().moved()) {
    if (m.correction == Pose{} || !m.alive) continue;
    h.add(m.object);
    h.add(m.drawn.position);
    h.add(m.drawn.rotation);
  }
  return h.h;
}

}  // namespace tr
