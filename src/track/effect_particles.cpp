// SPDX-License-Identifier: MIT
#include "track/effect_particles.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace track_effects {

namespace {

// A puff is a fan of rings: opaque in the middle, thinning along a bell to nothing at the rim,
// so its polygon's outline never shows and it reads as a soft round ball of smoke.
constexpr int kPuffSides = 10;
constexpr float kPuffRings[] = {0.45f, 0.8f, 1.f};    // of its radius
constexpr float kPuffDensity[] = {0.8f, 0.35f, 0.f};  // of the centre's
constexpr float kMarkWidth = 0.2f;
constexpr float kMarkStep = 0.3f;  // m between the points of a strip
constexpr float kMarkLift = 0.025f;

std::uint32_t add(tr::Mesh& m, tr::Vec3 p, tr::Vec3 n, float fade, float glow) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.emplace_back(fade, glow);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Both windings: the eye may be on either side, and culling would drop half of them.
void twoSided(tr::Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, b});
}

std::shared_ptr<const tr::Mesh> finish(tr::Mesh&& m) {
  if (m.indices.empty()) return nullptr;
  m.computeBounds();
  return std::make_shared<const tr::Mesh>(std::move(m));
}

}  // namespace

void ParticlePool::spawn(const Particle& p) {
  if (cap_ == 0) return;
  if (all_.size() < cap_) {
    all_.push_back(p);
    return;
  }
  all_[oldest_] = p;
  oldest_ = (oldest_ + 1) % cap_;
}

void ParticlePool::step(float dt, const Motion& m) {
  if (dt <= 0.f) return;
  const float keep = std::exp(-m.drag * dt);
  for (Particle& p : all_) {
    p.velocity.y += (m.lift - m.gravity) * dt;
    p.velocity *= keep;
    p.at += p.velocity * dt;
    p.age += dt;
    p.size += p.grow * dt;
  }
  const auto gone =
      std::remove_if(all_.begin(), all_.end(), [](const Particle& p) { return p.age >= p.life; });
  if (gone != all_.end()) {
    all_.erase(gone, all_.end());
    oldest_ = 0;
  }
}

std::shared_ptr<const tr::Mesh> puffMesh(const std::vector<Particle>& ps, tr::Vec3 right,
                                         tr::Vec3 up, float glow) {
  tr::Mesh m;
  // Lit as the ground under them is, whichever way the eye looks: a cloud has no face.
  const tr::Vec3 n{0.f, 1.f, 0.f};
  constexpr int kRings = static_cast<int>(std::size(kPuffRings));
  tr::Vec3 spoke[kPuffSides];
  for (int k = 0; k < kPuffSides; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / kPuffSides;
    spoke[k] = right * std::cos(a) + up * std::sin(a);
  }
  for (const Particle& p : ps) {
    // Up fast, out slowly: a puff is densest just after it leaves the tyre.
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    const float fade = std::min(1.f, t * 10.f) * std::sqrt(1.f - t);
    const auto c = add(m, p.at, n, fade, glow);
    for (int ring = 0; ring < kRings; ++ring) {
      for (int k = 0; k < kPuffSides; ++k) {
        add(m, p.at + spoke[k] * (p.size * kPuffRings[ring]), n, fade * kPuffDensity[ring], glow);
      }
    }
    auto at = [&](int ring, int k) {
      return c + 1u + static_cast<std::uint32_t>(ring * kPuffSides + (k % kPuffSides));
    };
    for (int k = 0; k < kPuffSides; ++k) {
      twoSided(m, c, at(0, k), at(0, k + 1));
      for (int ring = 1; ring < kRings; ++ring) {
        twoSided(m, at(ring - 1, k), at(ring, k), at(ring, k + 1));
        twoSided(m, at(ring - 1, k), at(ring, k + 1), at(ring - 1, k + 1));
      }
    }
  }
  return finish(std::move(m));
}

std::shared_ptr<const tr::Mesh> streakMesh(const std::vector<Particle>& ps, tr::Vec3 eye) {
  tr::Mesh m;
  for (const Particle& p : ps) {
    const float speed = glm::length(p.velocity);
    if (speed < 1e-3f) continue;
    const tr::Vec3 along = p.velocity / speed;
    tr::Vec3 across = glm::cross(along, eye - p.at);
    if (glm::length(across) < 1e-5f) continue;
    across = glm::normalize(across) * p.size * 0.5f;
    const tr::Vec3 tail = p.at - along * std::min(0.25f, speed * 0.02f);
    const float fade = 1.f - std::clamp(p.age / p.life, 0.f, 1.f);
    const tr::Vec3 n = glm::normalize(eye - p.at);
    const auto a = add(m, p.at - across, n, fade, 1.f), b = add(m, p.at + across, n, fade, 1.f);
    const auto c = add(m, tail + across, n, 0.f, 1.f), d = add(m, tail - across, n, 0.f, 1.f);
    twoSided(m, a, b, c);
    twoSided(m, a, c, d);
  }
  return finish(std::move(m));
}

bool TyreMarks::track(std::size_t w, tr::Vec3 at, tr::Vec3 normal, tr::Vec3 across, bool sliding) {
  if (w >= last_.size()) return false;
  Last& l = last_[w];
  if (!sliding) {
    l.down = false;
    return false;
  }
  const tr::Vec3 lifted = at + normal * kMarkLift;
  const tr::Vec3 half = across * (kMarkWidth / 2.f);
  if (!l.down) {
    l = {true, lifted, lifted - half, lifted + half};
    return false;
  }
  if (glm::distance(l.at, lifted) < kMarkStep) return false;
  const Strip s{l.left, l.right, lifted - half, lifted + half};
  l = {true, lifted, s.b0, s.b1};
  if (cap_ == 0) return false;
  if (strips_.size() < cap_) {
    strips_.push_back(s);
  } else {
    strips_[next_] = s;
  }
  next_ = (next_ + 1) % cap_;
  return true;
}

std::shared_ptr<const tr::Mesh> TyreMarks::mesh() const {
  tr::Mesh m;
  const std::size_t n = strips_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // How many strips ago this one was laid: the newest is 0.
    const std::size_t ago = (next_ + n - 1 - i) % n;
    const float fade = 1.f - 0.7f * static_cast<float>(ago) / static_cast<float>(n);
    const Strip& s = strips_[i];
    const tr::Vec3 up{0.f, 1.f, 0.f};
    const auto a = add(m, s.a0, up, fade, 0.f), b = add(m, s.a1, up, fade, 0.f);
    const auto c = add(m, s.b1, up, fade, 0.f), d = add(m, s.b0, up, fade, 0.f);
    twoSided(m, a, b, c);
    twoSided(m, a, c, d);
  }
  return finish(std::move(m));
}

}  // namespace track_effects
