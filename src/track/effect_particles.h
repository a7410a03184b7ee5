// SPDX-License-Identifier: MIT
#pragma once
// What the car's effects are made of: short-lived particles (dust, smoke, sparks, spray) moved
// by their own simple rules, the tyre marks left on the ground, and the meshes that draw them
// with the "effect" material (each vertex's u its fade, v its glow).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render.h"

namespace track_effects {

struct Particle {
  tr::Vec3 at{0.f};
  tr::Vec3 velocity{0.f};
  float age = 0.f;
  float life = 1.f;   // seconds
  float size = 0.3f;  // radius, m
  float grow = 0.f;   // m of radius a second
};

struct Motion {
  float gravity = 0.f;  // m/s² downward
  float drag = 0.f;     // per second
  float lift = 0.f;     // m/s² upward (smoke rises)
};

// A fixed number of particles at most: a new one past the cap takes the oldest one's place.
class ParticlePool {
 public:
  explicit ParticlePool(std::size_t cap) : cap_(cap) {}
  void spawn(const Particle& p);
  // Moves and ages every particle by `dt`; the ones past their life go.
  void step(float dt, const Motion& m);
  const std::vector<Particle>& all() const { return all_; }
  bool empty() const { return all_.empty(); }

 private:
  std::size_t cap_;
  std::size_t oldest_ = 0;  // where the next one goes once full
  std::vector<Particle> all_;
};

// Soft discs facing the eye (`right` and `up` its axes): densest in the middle, thinner at the
// rim, fading in quickly and out over each one's life; `glow` lifts them out of the shade.
// Null for none.
std::shared_ptr<const tr::Mesh> puffMesh(const std::vector<Particle>& ps, tr::Vec3 right,
                                         tr::Vec3 up, float glow);
// Thin bright streaks along each particle's motion, turned to face `eye`.
std::shared_ptr<const tr::Mesh> streakMesh(const std::vector<Particle>& ps, tr::Vec3 eye);

// The dark strips a sliding tyre leaves, per wheel; the oldest give way once `cap` are laid.
class TyreMarks {
 public:
  TyreMarks(std::size_t wheels, std::size_t cap) : last_(wheels), cap_(cap) {}
  // Wheel `w` at `at` on ground facing `normal`, `sliding` or not: a strip from where it was
  // while it keeps sliding. True when a strip was laid.
  bool track(std::size_t w, tr::Vec3 at, tr::Vec3 normal, tr::Vec3 across, bool sliding);
  std::size_t size() const { return strips_.size(); }
  // The newest strips darkest.
  std::shared_ptr<const tr::Mesh> mesh() const;

 private:
  struct Strip {
    tr::Vec3 a0, a1, b0, b1;
  };
  struct Last {
    bool down = false;
    tr::Vec3 at{0.f}, left{0.f}, right{0.f};
  };
  std::vector<Last> last_;
  std::vector<Strip> strips_;
  std::size_t cap_;
  std::size_t next_ = 0;
};

}  // namespace track_effects
