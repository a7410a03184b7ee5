// SPDX-License-Identifier: MIT
#include "track/car_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"

namespace {

using track_effects::Motion;
using track_effects::Particle;

// Turns the car's motion into world-space meshes, one renderer per look. Each late update spawns
// particles from tyre slip, scraping and water contact, then steps the four pools, and rebuilds
// meshes only if the engine draws. start() has to come first, because it makes the renderers and
// gathers the water bounds that later frames read. Spawn rates are per second, with fractions of a
// particle carried between frames, so short frames still add up to the right amount.
constexpr const char* kRoad = "Road";
constexpr float kBeamReachLow = 22.f, kBeamReachHigh = 38.f;  // m ahead the lamps light
constexpr int kBeamRows = 7;

struct LookPaint {
  tr::Vec4 colour;
  float emission;
};
// Marks, dust, smoke, sparks, spray, the lamps' light on the road.
constexpr LookPaint kPaints[] = {
    {{0.04f, 0.04f, 0.04f, 0.55f}, 0.f}, {{0.8f, 0.71f, 0.55f, 0.95f}, 0.f},
    {{0.9f, 0.9f, 0.92f, 0.95f}, 0.f},   {{1.f, 0.72f, 0.3f, 0.98f}, 1.f},
    {{0.9f, 0.95f, 1.f, 0.9f}, 0.f},     {{1.f, 0.95f, 0.78f, 0.32f}, 1.f},
};

constexpr Motion kDustMotion{.gravity = 0.f, .drag = 1.f, .lift = 0.3f};
constexpr Motion kSmokeMotion{.gravity = 0.f, .drag = 0.9f, .lift = 0.8f};
constexpr Motion kSparkMotion{.gravity = 9.8f, .drag = 0.6f, .lift = 0.f};
constexpr Motion kSprayMotion{.gravity = 9.8f, .drag = 0.8f, .lift = 0.f};

}  // namespace

bool CarEffects::beamShown() const {
  return beamShown_;
}

void CarEffects::start() {
  for (std::size_t k = 0; k < kLooks; ++k) {
    auto& r = gameObject().addComponent<tr::MeshRenderer>();
    r.worldSpace = true;
    r.castShadows = false;
    r.material.texture = "effect";
    // kPaints is indexed by Look, so its rows must stay in the enum's order.
    r.material.color = kPaints[k].colour;
    r.material.emission = kPaints[k].emission;
    looks_[k] = &r;
  }
  findWater();
}

// Runs once, from start(), so the bounds are those of the water active at that moment, in the
// place it then had.
void CarEffects::findWater() {
  // Water is drawn by its own material; its surface's bounds are where spray can rise.
  engine().forEachActiveObject([&](tr::GameObject& o) {
    for (const tr::MeshRenderer* r : o.getComponents<tr::MeshRenderer>()) {
      if (!r->mesh || r->material.texture != "water" || r->mesh->positions.empty()) continue;
      const glm::mat4 m = o.transform().localToWorld();
      // The box starts inside out, so the first vertex sets both corners.
      Water w{tr::Vec3(1e9f), tr::Vec3(-1e9f)};
      for (tr::Vec3 p : r->mesh->positions) {
        // World coordinates, because emitSpray() compares these bounds with the car's world
        // position.
        const tr::Vec3 q(m * glm::vec4(p, 1.f));
        w.lo = glm::min(w.lo, q);
        w.hi = glm::max(w.hi, q);
      }
      water_.push_back(w);
    }
  });
}

int CarEffects::due(float& owed, float rate, float dt) {
  owed += std::max(rate, 0.f) * dt;
  const int n = static_cast<int>(owed);
  // The whole part leaves the debt before the cap applies, so particles beyond 12 are dropped, not
  // saved up. At a rate of 110 and a dt of 0.02 a debt of 0 becomes 2.2: two are due and 0.2
  // stays.
  owed -= static_cast<float>(n);
  return std::min(n, 12);  // a long frame does not pour out a cloud at once
}

float CarEffects::jitter(float spread) {
  return std::uniform_real_distribution<float>(-spread, spread)(random_);
}

void CarEffects::lateUpdate() {
  const tr::CarController* c = car.get();
  if (!c) return;
  const float dt = engine().time().deltaTime;
  // Emitting comes before stepping, so new particles already move in the frame that spawned them.
  emit(*c, dt);
  dust_.step(dt, kDustMotion);
  smoke_.step(dt, kSmokeMotion);
  sparks_.step(dt, kSparkMotion);
  spray_.step(dt, kSprayMotion);
  // The meshes are for the picture alone: a run nobody watches (headless) makes none, nor looks
  // through the scene for the camera they face. Marks laid meanwhile wait for the next picture.
  if (!engine().draws()) return;
  redraw(*c, marksChanged_);
  marksChanged_ = false;
}

void CarEffects::emit(const tr::CarController& c, float dt) {
  // While the clock stands, nothing is spawned and no tyre marks are tracked.
  if (dt <= 0.f) return;
  const auto& wheels = c.wheels();
  // Resizing keeps the fractions already owed and starts added wheels at zero.
  owedDust_.resize(wheels.size(), 0.f);
  owedSmoke_.resize(wheels.size(), 0.f);
  for (std::size_t i = 0; i < wheels.size(); ++i) emitFromWheel(c, *wheels[i], i, dt);
  const tr::Vec3 v = c.RigidBodyVelocity();
  if (c.scraping() && glm::length(v) > 2.f) {
    for (int n = due(owedSparks_, 110.f, dt); n > 0; --n) {
      // Sparks keep 60% of the car's velocity, so they fall behind it as it moves on; they live
      // 0.15 to 0.35 s.
      sparks_.spawn(
          {.at = c.scrapePoint(),
           .velocity = v * 0.6f + tr::Vec3(jitter(2.5f), 1.2f + jitter(1.2f), jitter(2.5f)),
           .life = 0.25f + jitter(0.1f),
           .size = 0.035f});
    }
  }
  emitSpray(c, dt);
}

void CarEffects::emitFromWheel(const tr::CarController& c, const tr::CarWheel& w, std::size_t index,
                               float dt) {
  const tr::Vec3 across = c.transform().rotation() * tr::math::kRight;
  const bool road = w.groundTag() == kRoad;
  const bool sliding = w.grounded() && w.slip() > slideForMarks;
  // Comes before the grounded test, so the marks also hear of a wheel that has left the ground or
  // stopped sliding.
  if (marks_.track(index, w.contactPoint(), w.contactNormal(), across, sliding && road)) {
    marksChanged_ = true;
  }
  if (!w.grounded()) return;
  const float speed = std::abs(c.ForwardVelocity());
  const tr::Vec3 v = c.RigidBodyVelocity();
  const tr::Vec3 at = w.contactPoint() + w.contactNormal() * 0.12f;
  if (sliding && road) {
    // Burnt rubber: thicker the harder the tyre slides.
    for (int n = due(owedSmoke_[index], std::min(40.f, w.slip() * 9.f), dt); n > 0; --n) {
      smoke_.spawn({.at = at + tr::Vec3(jitter(0.15f), 0.f, jitter(0.15f)),
                    .velocity = v * 0.2f + tr::Vec3(jitter(0.6f), 1.f, jitter(0.6f)),
                    .life = 2.2f + jitter(0.4f),
                    .size = 0.35f,
                    .grow = 2.f});
    }
  }
  // A slide raises dust even below dustSpeed, and wheels that steer raise none.
  if (!road && (speed > dustSpeed || sliding) && !w.steers) {
    // Off the tarmac the driven-over ground lifts behind the rear tyres.
    const float rate = 3.f + speed * 0.9f + (sliding ? w.slip() * 4.f : 0.f);
    // At 20 m/s without a slide the rate is 3 + 18 = 21 a second.
    for (int n = due(owedDust_[index], std::min(rate, 45.f), dt); n > 0; --n) {
      dust_.spawn({.at = at + tr::Vec3(jitter(0.2f), 0.f, jitter(0.2f)),
                   .velocity = v * 0.15f + tr::Vec3(jitter(0.8f), 1.f + jitter(0.3f), jitter(0.8f)),
                   .life = 2.f + jitter(0.5f),
                   .size = 0.35f,
                   .grow = 1.6f});
    }
  }
}

void CarEffects::emitSpray(const tr::CarController& c, float dt) {
  const tr::Vec3 p = c.transform().position();
  const Water* in = nullptr;
  for (const Water& w : water_) {
    // Height has only an upper limit, 1.2 above the highest point of the surface, so a car deep
    // under it still counts as in. Where boxes overlap, the last one wins.
    if (p.x >= w.lo.x && p.x <= w.hi.x && p.z >= w.lo.z && p.z <= w.hi.z && p.y < w.hi.y + 1.2f) {
      in = &w;
    }
  }
  if (!in) {
    // Leaving the water resets the clock, so the next entry starts with a burst again.
    inWater_ = 0.f;
    return;
  }
  inWater_ += dt;
  const tr::Vec3 v = c.RigidBodyVelocity();
  // A car almost at rest makes no spray once the 0.6 s burst is over; during the burst its speed
  // does not matter.
  if (glm::length(v) < 0.5f && inWater_ > 0.6f) return;
  // A burst as it goes in, then a wash while it moves.
  const float rate = inWater_ < 0.6f ? 160.f : 30.f;
  for (int n = due(owedSpray_, rate, dt); n > 0; --n) {
    // A jitter of pi either way covers the full circle, so spray leaves in every direction around
    // the car.
    const float a = jitter(3.14159f);
    const tr::Vec3 out{std::cos(a), 0.f, std::sin(a)};
    spray_.spawn({.at = tr::Vec3(p.x, in->hi.y + 0.05f, p.z) + out * 1.1f,
                  .velocity = out * (1.5f + jitter(1.f)) + tr::Vec3(0.f, 3.5f + jitter(1.5f), 0.f) +
                              v * 0.2f,
                  .life = 0.9f + jitter(0.2f),
                  .size = 0.18f,
                  .grow = 0.4f});
  }
}

void CarEffects::redraw(const tr::CarController& c, bool marksChanged) {
  // Without a main camera the puffs face along the world's axes and the streaks are built for an
  // eye at the origin.
  tr::Vec3 eye{0.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
  if (tr::Camera* cam = tr::Camera::main(engine())) {
    const tr::Quat q = cam->transform().rotation();
    eye = cam->transform().position();
    right = q * tr::math::kRight;
    up = q * tr::math::kUp;
  }
  auto set = [&](Look look, std::shared_ptr<const tr::Mesh> mesh) {
    if (tr::MeshRenderer* r = looks_[look].get()) r->mesh = std::move(mesh);
  };
  // The marks' mesh is kept until marks change, while the other looks are set again for each
  // picture because their particles and the camera move.
  if (marksChanged) set(kMarks, marks_.mesh());
  set(kDust, dust_.empty() ? nullptr : track_effects::puffMesh(dust_.all(), right, up, 0.3f));
  set(kSmoke, smoke_.empty() ? nullptr : track_effects::puffMesh(smoke_.all(), right, up, 0.3f));
  set(kSparks, sparks_.empty() ? nullptr : track_effects::streakMesh(sparks_.all(), eye));
  set(kSpray, spray_.empty() ? nullptr : track_effects::puffMesh(spray_.all(), right, up, 0.2f));
  set(kBeam, beamMesh(c));
}

std::shared_ptr<const tr::Mesh> CarEffects::beamMesh(const tr::CarController& c) {
  // Set only while a mesh is being built, so beamShown() tells of the last picture drawn, not of
  // the lamp switches now.
  beamShown_ = c.lowBeam || c.highBeam;
  if (!beamShown_) return nullptr;
  // A pool of light on the ground ahead, widening and fading with distance; each row is laid
  // where a ray down from the car meets the ground, so it follows the road over a crest.
  const tr::Transform& t = c.transform();
  const tr::Vec3 up = t.rotation() * tr::math::kUp;
  const tr::Vec3 right = t.rotation() * tr::math::kRight;
  const float reach = c.highBeam ? kBeamReachHigh : kBeamReachLow;
  tr::RayQuery q;
  q.maxDistance = 8.f;
  // The rays start above the car's own line and point down, so its own body must not count as
  // ground.
  q.ignore = &c.gameObject();
  tr::Mesh m;
  for (int row = 0; row <= kBeamRows; ++row) {
    const float s = static_cast<float>(row) / kBeamRows;
    // Rows run from 2.6 m ahead to 24.6 m on low beam, or 40.6 m on high.
    const float ahead = 2.6f + reach * s;
    const tr::Vec3 from = t.transformPoint({0.f, 2.f, ahead});
    auto hit = engine().physics().raycast(from, -up, q);
    // A hit is lifted 5 cm to keep the light from flickering against the road. With no ground in
    // reach the row lies 0.3 m below the car's origin, along the car's own down.
    const tr::Vec3 ground = hit ? hit->point + hit->normal * 0.05f : from - up * 2.3f;
    const float half = 0.9f + ahead * 0.32f;
    // Brightest a few metres out, gone at its reach.
    const float fade = std::min(1.f, s * 5.f) * (1.f - s) * (1.f - s);
    for (float side : {-1.f, 0.f, 1.f}) {
      m.positions.push_back(ground + right * (half * side));
      m.normals.push_back(up);
      // The fade travels in the u coordinate, with the edges at a quarter of the middle's
      // strength.
      m.uvs.emplace_back(side == 0.f ? fade : fade * 0.25f, 1.f);
    }
    if (row == 0) continue;
    // Each row adds three vertices, so b is this row's first and a the previous row's: at row 1
    // there are six, giving b = 3 and a = 0.
    const auto b = static_cast<std::uint32_t>(m.positions.size() - 3), a = b - 3;
    for (std::uint32_t k = 0; k < 2; ++k) {
      m.indices.insert(m.indices.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
      // The same two triangles wound the other way, so the pool shows from either side.
      m.indices.insert(m.indices.end(), {a + k, b + k + 1, a + k + 1, a + k, b + k, b + k + 1});
    }
  }
  m.computeBounds();
  return std::make_shared<const tr::Mesh>(std::move(m));
}
