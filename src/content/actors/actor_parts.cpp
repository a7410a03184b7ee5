// SPDX-License-Identifier: MIT
#include "content/actors/actor_parts.h"

#include <cmath>

#include "track/level_placement.h"

namespace content::actor_parts {

// The axes of the straight line from start to destination, with height left out of the direction.
// If the two coincide, the default axes stay. A forward of +z gives a right of +x.
Frame frameOf(const LevelFrame& l) {
  Frame f;
  f.origin = l.start;
  tr::Vec3 d = l.destination - l.start;
  d.y = 0.f;
  if (glm::length(d) > 1e-3f) f.forward = glm::normalize(d);
  f.right = {f.forward.z, 0.f, -f.forward.x};
  return f;
}

tr::Vec3 flat(tr::Vec3 v) {
  return {v.x, 0.f, v.z};
}

// The level's axes `metres` along its route (or its straight road), on the route's ground.
Frame frameAt(const LevelFrame& l, float metres) {
  // With no polyline to follow, the distance runs on along the straight line without limit,
  // negative values included.
  if (l.route.size() < 2) {
    Frame f = frameOf(l);
    f.origin = f.at(0.f, metres);
    return f;
  }
  float done = 0.f;
  for (std::size_t i = 1; i < l.route.size(); ++i) {
    const tr::Vec3 seg = flat(l.route[i] - l.route[i - 1]);
    const float len = glm::length(seg);
    if (len < 1e-4f) continue;
    // With segments of 50 m and 30 m, 60 m falls a third of the way into the second. The last
    // segment takes any distance beyond it, and the clamp holds the result at its end.
    if (done + len >= metres || i + 1 == l.route.size()) {
      Frame f;
      const float t = std::clamp((metres - done) / len, 0.f, 1.f);
      // Lengths are measured flat, but the origin is mixed from the original points and so keeps
      // the road's height.
      f.origin = glm::mix(l.route[i - 1], l.route[i], t);
      f.forward = seg / len;
      f.right = {f.forward.z, 0.f, -f.forward.x};
      return f;
    }
    done += len;
  }
  return frameOf(l);
}

// How far along the level's route the point nearest to `p` lies.
float metresOf(const LevelFrame& l, tr::Vec3 p) {
  // On a straight road the result is not clamped: a point behind the start gives a negative
  // distance.
  if (l.route.size() < 2) {
    const Frame f = frameOf(l);
    return glm::dot(flat(p) - flat(f.origin), f.forward);
  }
  float best = 1e30f, at = 0.f, done = 0.f;
  for (std::size_t i = 1; i < l.route.size(); ++i) {
    const tr::Vec3 a = flat(l.route[i - 1]), seg = flat(l.route[i]) - a;
    const float len = glm::length(seg);
    if (len < 1e-4f) continue;
    // Clamping keeps the nearest point on the segment, so the result stays between 0 and the
    // route's flat length.
    const float t = std::clamp(glm::dot(flat(p) - a, seg) / (len * len), 0.f, 1.f);
    const float d = glm::distance(flat(p), a + seg * t);
    // On a tie the earlier segment wins, as where a route crosses itself.
    if (d < best) {
      best = d;
      at = done + t * len;
    }
    done += len;
  }
  return at;
}

void placeAt(tr::GameObject& m, const Frame& f) {
  m.transform().setPosition(f.origin);
  m.transform().setRotation(f.facing({0.f, 0.f, 1.f}));
}

// The shortest rotation that turns direction `a` onto direction `b`.
tr::Quat fromTo(tr::Vec3 a, tr::Vec3 b) {
  const tr::Vec3 c = glm::cross(a, b);
  const float d = glm::dot(a, b);
  // Parallel directions have no cross product to use as an axis, and normalising it would divide
  // by zero.
  if (glm::length(c) < 1e-6f) {
    return d > 0.f ? tr::math::identity() : tr::math::angleAxis(180.f, {1.f, 0.f, 0.f});
  }
  return tr::math::angleAxis(glm::degrees(std::atan2(glm::length(c), d)), glm::normalize(c));
}

// The object must already have a MeshRenderer, as the result of the lookup is used unchecked.
tr::MeshRenderer& glow(tr::GameObject& o) {
  auto& r = *o.getComponent<tr::MeshRenderer>();
  r.material.emission = 1.f;
  r.castShadows = false;
  return r;
}

tr::Collider& trigger(tr::GameObject& o, tr::Vec3 size, tr::Vec3 centre) {
  return o.addComponent<tr::Collider>(
      {.shape = tr::BoxShape{size}, .center = centre, .isTrigger = true});
}

tr::GameObject& marker(tr::Scene& s, tr::GameObject& parent, const std::string& name, tr::Vec3 at,
                       tr::Quat rotation) {
  tr::GameObject& m = s.createObject(name, &parent);
  m.transform().setPosition(at);
  m.transform().setRotation(rotation);
  return m;
}

// The index is the group, not the level: if level 3 has group 0 and level 7 group 2, the result
// has three elements and the middle one keeps level 0. A negative group leaves the level out, and
// when two levels share a group the later one replaces the earlier.
std::vector<GroupLevel> levelsByGroup(const std::vector<LevelFrame>& frames,
                                      int LevelFrame::*group) {
  std::vector<GroupLevel> out;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int g = frames[i].*group;
    if (g < 0) continue;
    if (static_cast<std::size_t>(g) >= out.size()) out.resize(static_cast<std::size_t>(g) + 1);
    out[static_cast<std::size_t>(g)] = {static_cast<int>(i) + 1, frames[i]};
  }
  return out;
}

// Only the address of the markers is kept, so they must live as long as the piece's
// LevelPlacement.
void placedPer(tr::GameObject& piece, tr::GameObject& markers) {
  piece.addComponent<LevelPlacement>().markers = &markers;
}

}  // namespace content::actor_parts
