/*
 * Feeds the clock and then each object the engine visits into one running 64-bit value. Each byte
 * is mixed into the state left by those before it, so changing the order of the fields or of the
 * visit changes the result.
 */
#include "app/world_hash.h"

#include <cstring>
#include <string_view>

#include "platform/engine.h"
#include "platform/physics.h"

namespace app {

namespace {

// FNV-1a, 64 bits.
struct Hasher {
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
    bytes("", 1);  // a separator, so that "ab"+"c" differs from "a"+"bc"
  }
  // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but hash differently.
  void number(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  void vec(const tr::Vec3& v) {
    for (int i = 0; i < 3; ++i) number(v[i]);
  }
};

}  // namespace

std::uint64_t worldHash(const tr::Engine& engine) {
  Hasher hash;
  const tr::Time& t = engine.time();
  // A fixed 64-bit width keeps the number of hashed bytes independent of the counter's own type.
  const auto frame = static_cast<std::int64_t>(t.frameCount);
  hash.bytes(&frame, sizeof frame);
  hash.number(t.time);
  engine.forEachObject([&](tr::GameObject& o) {
    hash.text(o.name());
    const bool active = o.activeSelf();
    hash.bytes(&active, sizeof active);
    const tr::Transform& tf = o.transform();
    hash.vec(tf.position());
    const tr::Quat q = tf.rotation();
    for (float c : {q.x, q.y, q.z, q.w}) hash.number(c);
    hash.vec(tf.localScale());
    // An object without a body adds no bytes here, not zeros.
    if (const auto* rb = o.getComponent<tr::Rigidbody>()) {
      hash.vec(rb->velocity());
      hash.vec(rb->angularVelocity());
    }
  });
  return hash.h;
}

}  // namespace app
