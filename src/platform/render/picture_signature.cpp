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

// Eight bytes at a time: a paused level reads a few thousand transforms a frame.
struct Hash {
  // Not zero: from a zero state, leading zero words would leave no trace.
  std::uint64_t h = 1469598103934665603ull;
  // The rotation makes the order of words count. The multiplier is odd, so from the same state two
  // different words never give the same result.
  void word(std::uint64_t w) { h = ((h << 5 | h >> 59) ^ w) * 0x517cc1b727220a95ull; }
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (; n >= 8; n -= 8, b += 8) {
      std::uint64_t w;
      // Copied rather than cast, since the bytes need not be aligned for a 64-bit read.
      std::memcpy(&w, b, 8);
      word(w);
    }
    if (n) {
      std::uint64_t w = 0;
      std::memcpy(&w, b, n);
      // At most 7 bytes are left, so on a little-endian machine the top byte is free for their
      // count: a tail of 01 and a tail of 01 00 differ.
      word(w ^ (static_cast<std::uint64_t>(n) << 56));
    }
  }
  template <class T>
  void add(const T& v) {
    // Hashes the raw bytes, so a type with padding would bring in stray values, and a pointer
    // counts by its address alone.
    bytes(&v, sizeof v);
  }
  // Callers wrap a std::string in a string_view to get here; passed as it is, it would match the
  // template and hash its own object bytes instead of the text. The length goes first so that
  // "ab", "c" and "a", "bc" differ.
  void add(std::string_view s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
};

}  // namespace

// Flattens the live tree into objects_ and parts_. The pointers are raw and are followed by of()
// only while liveVersion() stays the same.
void PictureSignature::list(Engine& engine) {
  objects_.clear();
  parts_.clear();
  engine.forEachActiveObject([&](GameObject& o) {
    const auto first = static_cast<std::uint32_t>(parts_.size());
    for (const auto& c : o.components()) {
      // Asked only while listing, so enabling or disabling a part shows up only through a new live
      // version.
      if (!c->isActiveAndEnabled()) continue;
      const Component* p = c;
      const Kind kind = dynamic_cast<const MeshRenderer*>(p)    ? Kind::Mesh
                        : dynamic_cast<const Camera*>(p)        ? Kind::Camera
                        : dynamic_cast<const RectTransform*>(p) ? Kind::Rect
                        : dynamic_cast<const Image*>(p)         ? Kind::Image
                        : dynamic_cast<const Text*>(p)          ? Kind::Text
                        : dynamic_cast<const Canvas*>(p)        ? Kind::Canvas
                                                                : Kind::Other;
      parts_.push_back({kind, p});
    }
    // An object listed after 10 parts with 3 of its own gets firstPart 10 and parts 3.
    objects_.push_back({&o, first, static_cast<std::uint32_t>(parts_.size()) - first});
  });
  version_ = engine.liveVersion();
}

std::uint64_t PictureSignature::of(Engine& engine) {
  if (version_ != engine.liveVersion()) list(engine);
  Hash h;
  const ScreenInfo& screen = engine.screen();
  h.add(screen.width);
  h.add(screen.height);
  const GameObject* focus = engine.eventSystem().focus().focused();
  h.add(focus);
  for (const Object& entry : objects_) {
    h.add(entry.object);
    // The values, not the change count: a part posed again where it was (a car's wheels while
    // the game is paused) draws the same picture.
    const Transform& t = entry.object->transform();
    h.add(t.localPosition());
    h.add(t.localRotation());
    h.add(t.localScale());
    for (std::uint32_t i = entry.firstPart; i < entry.firstPart + entry.parts; ++i) {
      const Part& part = parts_[i];
      // Goes in for Kind::Other too, so the presence of such a part counts though none of its
      // values do.
      h.add(part.component);
      switch (part.kind) {
        case Kind::Mesh: {
          const auto* r = static_cast<const MeshRenderer*>(part.component);
          // The mesh counts by address; its vertices are not read.
          h.add(r->mesh.get());
          h.add(r->material.color);
          h.add(r->material.textureOffset);
          h.add(r->material.emission);
          for (const auto& [name, colour] : r->material.colors) h.add(colour);
          break;
        }
        case Kind::Camera:
          h.add(static_cast<const Camera*>(part.component)->fieldOfView);
          break;
        case Kind::Rect: {
          const auto* rt = static_cast<const RectTransform*>(part.component);
          h.add(rt->anchorMin);
          h.add(rt->anchorMax);
          h.add(rt->pivot);
          h.add(rt->anchoredPosition);
          h.add(rt->sizeDelta);
          break;
        }
        case Kind::Image: {
          const auto* img = static_cast<const Image*>(part.component);
          h.add(img->color);
          h.add(img->fillAmount);
          h.add(std::string_view(img->sprite));
          break;
        }
        case Kind::Text: {
          const auto* t = static_cast<const Text*>(part.component);
          h.add(std::string_view(t->text));
          h.add(t->color);
          h.add(t->fontSize);
          break;
        }
        case Kind::Canvas:
          h.add(static_cast<const Canvas*>(part.component)->sortOrder);
          h.add(static_cast<const Canvas*>(part.component)->drawn);
          break;
        case Kind::Other:
          break;
      }
    }
  }
  // Between two steps the transforms stand still while the picture moves on.
  for (const DrawnPoses::Moved& m : engine.drawnPoses().moved()) {
    // Without a correction the object is drawn at the transform already hashed above.
    if (m.correction == Pose{} || !m.alive) continue;
    h.add(m.object);
    h.add(m.drawn.position);
    h.add(m.drawn.rotation);
  }
  return h.h;
}

std::uint64_t pictureSignature(Engine& engine) {
  return PictureSignature().of(engine);
}

}  // namespace tr
