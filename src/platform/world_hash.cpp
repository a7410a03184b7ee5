// SPDX-License-Identifier: MIT
#include "platform/world_hash.h"

#include <cstring>
#include <string_view>

#include "platform/engine.h"
#include "platform/physics.h"

namespace tr {

namespace {

// FNV-1a, 64 bits.
struct Hasher {
  // The state runs on through every call, so the order of the calls is part of the result.
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    // The byte hashed is the empty literal's terminating zero: "ab" then "c" feeds a, b, 0, c, 0.
    bytes("", 1);  // a separator, so that "ab"+"c" differs from "a"+"bc"
  }
  void number(float f) {
    std::uint32_t bits = 0;
    // Copies the raw bits, so 0.0 and -0.0 hash differently though they compare equal.
    std::memcpy(&bits, &f, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  void vec(const Vec3& v) {
    for (int i = 0; i < 3; ++i) number(v[i]);
  }
  void clock(const Time& t) {
    // Widened to 64 bits so that the number of bytes hashed does not hang on the counter's own
    // type.
    const auto frame = static_cast<std::int64_t>(t.frameCount);
    bytes(&frame, sizeof frame);
    number(static_cast<float>(t.time));
  }
  void object(const GameObject& o, bool bodiesOnly = false) {
    if (o.tag() == kShownOnlyTag) return;
    const auto* rb = o.getComponent<Rigidbody>();
    // An object without a body adds nothing itself, but the walk goes on below it, so a body under
    // a plain grouping object still counts.
    if (bodiesOnly && !rb) {
      for (const GameObject* child : o.children()) object(*child, true);
      return;
    }
    text(o.name());
    const bool active = o.activeSelf();
    bytes(&active, sizeof active);
    const Transform& tf = o.transform();
    vec(tf.position());
    const Quat q = tf.rotation();
    for (float c : {q.x, q.y, q.z, q.w}) number(c);
    vec(tf.localScale());
    if (rb) {
      vec(rb->velocity());
      vec(rb->angularVelocity());
    }
    for (const GameObject* child : o.children()) object(*child, bodiesOnly);
  }
};

}  // namespace

std::uint64_t worldHash(const Engine& engine) {
  Hasher hash;
  hash.clock(engine.time());
  // The engine's scene list is reached through a const walk of every object; the hash keeps
  // that order (scene by scene, parents before children).
  engine.forEachObject([&](GameObject& o) {
    // The walk visits children too, and object() already descends to them; starting from roots
    // alone keeps a child from being hashed again for each ancestor.
    if (!o.parent()) hash.object(o);
  });
  return hash.h;
}

std::uint64_t bodiesHash(const Engine& engine, const Scene& scene) {
  Hasher hash;
  hash.clock(engine.time());
  for (const GameObject* root : scene.roots()) hash.object(*root, true);
  return hash.h;
}

}  // namespace tr
