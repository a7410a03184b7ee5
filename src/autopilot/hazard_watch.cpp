// SPDX-License-Identifier: MIT
#include "autopilot/hazard_watch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/physics.h"
#include "run_state/run_state.h"
#include "track/hazards/bus.h"
#include "track/hazards/hazard_table.h"
#include "track/hazards/tree.h"

namespace autopilot {

namespace {

constexpr float kPhase = 5.f;         // s of green a light gives (the lights' toggle time)
constexpr float kHardBrake = 7.f;     // m/s² the car can stop with
constexpr float kPlanBrake = 4.f;     // m/s² it plans a stop with
constexpr float kLineGap = 3.5f;      // m the car's nose keeps short of a stop line
constexpr float kHazardGap = 6.f;     // m from the car's middle to a hazard it stops for
constexpr float kCarHalfWidth = 1.f;  // with a little room
constexpr float kCorridor = 1.6f;     // m either side of the path the car sweeps
constexpr float kMaxLateral = 4.5f;   // how far off the path it will go round something
constexpr float kMoving = 1.2f;       // m/s: slower than this, it is driven round
constexpr float kLookAhead = 60.f;    // m
constexpr float kForesight = 3.f;     // s of a mover's path that is watched
constexpr float kPassing = 7.f;       // m/s going round something
constexpr float kSideways = 2.5f;     // m/s of easing across
constexpr float kWarySpeed = 6.f;     // m/s past a bus waiting to cross
constexpr float kWaryShort = 8.f;     // m short of where it would cross, down to that speed
constexpr float kWaryAside = 40.f;    // m to either side
constexpr std::string_view kTrafficTag = "CarCollision";  // a traffic car's body

// What ends a run on contact: traffic cars, and what each kind of road hazard leaves on the road.
std::vector<std::string_view> obstacleTags() {
  std::vector<std::string_view> tags{kTrafficTag};
  for (const hazards::HazardKind& k : hazards::hazardTable()) tags.push_back(k.obstacleTag);
  return tags;
}

tr::Vec3 flat(tr::Vec3 v) {
  return {v.x, 0.f, v.z};
}

}  // namespace

std::vector<HazardWatch::Body> HazardWatch::bodiesOf(const tr::GameObject& o, std::size_t most) {
  std::vector<Body> out;
  auto add = [&](const tr::GameObject& holder) {
    for (tr::Collider* c : holder.getComponents<tr::Collider>()) {
      if (out.size() >= most) return;
      const tr::Transform& t = holder.transform();
      const tr::Vec3 centre = t.transformPoint(c->center());
      const tr::Vec3 scale = t.lossyScale();
      if (const auto* s = std::get_if<tr::SphereShape>(&c->shape())) {
        out.push_back({flat(centre), flat(centre), s->radius * std::max(scale.x, scale.z)});
      } else if (const auto* b = std::get_if<tr::BoxShape>(&c->shape())) {
        // The box's longest axis seen from above is the segment, the next its width.
        const tr::Vec3 size = b->size * scale;
        tr::Vec3 axes[3] = {t.right() * size.x, t.up() * size.y, t.forward() * size.z};
        std::sort(std::begin(axes), std::end(axes), [](tr::Vec3 p, tr::Vec3 q) {
          return glm::length(flat(p)) > glm::length(flat(q));
        });
        const tr::Vec3 half = flat(axes[0]) * 0.5f;
        const float width = glm::length(flat(axes[1])) * 0.5f;
        const tr::Vec3 inward = glm::length(half) > width ? glm::normalize(half) * width : half;
        out.push_back({flat(centre) - half + inward, flat(centre) + half - inward, width});
      }
    }
  };
  add(o);
  for (const auto& child : o.children()) {
    if (out.size() >= most) break;
    if (child->activeInHierarchy() && child->compareTag(o.tag())) add(*child);
  }
  return out;
}

void HazardWatch::stopBefore(float distance, HazardAdvice& advice) {
  advice.speedCap =
      std::min(advice.speedCap, std::sqrt(2.f * kPlanBrake * std::max(0.f, distance)));
  if (distance < 1.f) advice.hold = true;
}

void HazardWatch::watchTagged(tr::Engine& engine) {
  auto gone = [](const std::vector<tr::ObjectRef>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const tr::ObjectRef& r) { return !r; });
  };
  bool stale = !taggedFound_ || gone(tagged_.red) || gone(tagged_.green) || gone(tagged_.lines);
  for (const auto& group : tagged_.obstacles) stale = stale || gone(group);
  if (!stale) return;
  tagged_ = Tagged{};
  tagged_.tags = obstacleTags();
  tagged_.obstacles.resize(tagged_.tags.size());
  std::as_const(engine).forEachObject([&](tr::GameObject& o) {
    if (o.compareTag("RedLightGameCar")) tagged_.red.emplace_back(o);
    if (o.compareTag("GreenLightGamecar")) tagged_.green.emplace_back(o);
    if (o.compareTag("TrafficSignalBreak")) tagged_.lines.emplace_back(o);
    for (std::size_t i = 0; i < tagged_.tags.size(); ++i) {
      if (o.compareTag(tagged_.tags[i])) tagged_.obstacles[i].emplace_back(o);
    }
  });
  taggedFound_ = true;
}

std::vector<tr::GameObject*> HazardWatch::active(const std::vector<tr::ObjectRef>& objects) {
  std::vector<tr::GameObject*> out;
  for (const tr::ObjectRef& r : objects) {
    if (tr::GameObject* o = r.get(); o && o->activeInHierarchy()) out.push_back(o);
  }
  return out;
}

HazardAdvice HazardWatch::look(tr::Engine& engine, const tr::GameObject& car, float along,
                               float speed) {
  HazardAdvice advice;
  watchTagged(engine);
  redLight(engine, along, speed, advice);
  obstacles(engine, car, along, speed, advice);
  lastTime_ = engine.time().time;
  return advice;
}

void HazardWatch::redLight(tr::Engine& engine, float along, float speed, HazardAdvice& advice) {
  const bool red = !active(tagged_.red).empty();
  const bool green = !active(tagged_.green).empty();
  if (!red && !green) return;  // no lights on this level
  const double now = engine.time().time;
  const bool isGreen = green && !red;
  if (isGreen && !wasGreen_) greenSince_ = now;
  wasGreen_ = isGreen;
  for (tr::GameObject* line : active(tagged_.lines)) {
    const tr::Vec3 at = line->transform().position();
    const float s = path_.project(at, along, kLookAhead);
    if (glm::distance(flat(path_.pointAt(s)), flat(at)) > 12.f) continue;  // not on the route
    const float toLine = s - along - kLineGap;
    if (toLine < -kLineGap || toLine > kLookAhead) continue;  // behind, or far off
    const float stopping = speed * speed / (2.f * kHardBrake);
    bool mayGo = isGreen;
    if (isGreen) {
      // Through before the green ends, with a margin; else it stops while it still can.
      const float left = kPhase - static_cast<float>(now - greenSince_) - 0.6f;
      const float needs = (toLine + 2.f * kLineGap) / std::max(speed, 3.f);
      mayGo = needs < left || toLine < stopping;
    } else {
      // Red: already too close to stop is past saving; otherwise it waits.
      mayGo = toLine < 0.f;
    }
    if (!mayGo) stopBefore(toLine, advice);
  }
}

// Where an obstacle's bodies stand on the ground, or nothing when it is not near this car. Only
// the first body is measured here: most obstacles are far, and their bodies are not needed.
std::optional<tr::Vec3> HazardWatch::nearby(const tr::GameObject& o, const tr::GameObject& car,
                                            tr::Vec3 carAt) {
  // Far above or below the road (put away for another level) it is not on this one.
  if (std::abs(o.transform().position().y - car.transform().position().y) > 25.f) {
    return std::nullopt;
  }
  const std::vector<Body> first = bodiesOf(o, 1);
  if (first.empty()) return std::nullopt;
  const tr::Vec3 mid = (first[0].a + first[0].b) * 0.5f;
  if (glm::distance(mid, carAt) > kLookAhead + 20.f) return std::nullopt;
  return mid;
}

tr::Vec3 HazardWatch::velocityOf(const tr::GameObject* o, tr::Vec3 mid, float dt) const {
  if (auto it = lastSeen_.find(o); it != lastSeen_.end() && dt > 0.f) {
    return (mid - it->second) / dt;
  }
  return tr::Vec3(0.f);
}

// A bus waiting at a junction ahead may pull out across it: come up to the junction slowly
// enough to stop when it does.
void HazardWatch::waryOfBus(tr::Vec3 mid, float along, HazardAdvice& advice) const {
  const float s = path_.project(mid, along, kLookAhead);
  const tr::Vec3 side = glm::cross(tr::math::kUp, path_.directionAt(s));
  const float off = std::abs(glm::dot(mid - flat(path_.pointAt(s)), side));
  if (s > along - 3.f && off < kWaryAside) {
    const float room = std::max(0.f, s - along - kWaryShort);
    advice.speedCap =
        std::min(advice.speedCap, std::sqrt(kWarySpeed * kWarySpeed + 2.f * kPlanBrake * room));
  }
}

bool HazardWatch::treeComingDown(const tr::GameObject& o, std::string_view tag) {
  if (!o.compareTag(hazards::Tree::kObstacle)) return false;
  // Its trunk is the tagged child with the solid box: upright while the tree stands.
  bool down = false;
  for (const auto& child : o.children()) {
    if (child->compareTag(tag) && child->getComponent<tr::Collider>()) {
      down = std::abs(glm::dot(child->transform().up(), tr::math::kUp)) < 0.97f;
    }
  }
  return down;
}

// Waits short of a falling tree's foot while it lies across the path ahead.
void HazardWatch::waitForTree(const tr::GameObject& tree, float along, HazardAdvice& advice) const {
  const tr::Vec3 foot = flat(tree.transform().position());
  const float s = path_.project(foot, along, kLookAhead);
  const tr::Vec3 side = glm::cross(tr::math::kUp, path_.directionAt(s));
  if (s > along - 3.f && std::abs(glm::dot(foot - flat(path_.pointAt(s)), side)) < 16.f) {
    stopBefore(s - along - kHazardGap - 12.f, advice);  // room to swing out after
  }
}

// Where it is (and, when it moves, where it will be) against the path ahead.
HazardWatch::Reach HazardWatch::reach(const std::vector<Body>& bodies, tr::Vec3 v, bool moving,
                                      float along) const {
  Reach r;
  const int steps = moving ? 12 : 1;
  for (int k = 0; k < steps; ++k) {
    const tr::Vec3 shift = v * (kForesight * static_cast<float>(k) / 12.f);
    for (const Body& b : bodies) {
      for (float u : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        const tr::Vec3 p = b.a + (b.b - b.a) * u + shift;
        const float s = path_.project(p, along, kLookAhead);
        const tr::Vec3 side = glm::cross(tr::math::kUp, path_.directionAt(s));
        const float lateral = glm::dot(p - flat(path_.pointAt(s)), side);
        if (s < along - 3.f || s > along + kLookAhead) continue;
        if (std::abs(lateral) > kCorridor + kMaxLateral + b.radius + kCarHalfWidth) continue;
        if (k == 0) {
          r.lo = std::min(r.lo, lateral - b.radius);
          r.hi = std::max(r.hi, lateral + b.radius);
        }
        if (std::abs(lateral - lateral_) < kCorridor + b.radius) {
          r.nearestAhead = std::min(r.nearestAhead, s);
        }
      }
    }
  }
  return r;
}

// Standing in the way: round it on the side with room, or stop before it.
void HazardWatch::goRound(const Reach& r, float along, float& wantLateral, HazardAdvice& advice) {
  const float left = r.lo - kCarHalfWidth - 0.8f, right = r.hi + kCarHalfWidth + 0.8f;
  // On the left, toward the road's middle, as a driver passes what blocks the right-hand lane:
  // on the right lies the verge, and whatever stopped the thing there.
  const float go = std::abs(left) <= kMaxLateral ? left : right;
  if (r.lo > kCorridor || r.hi < -kCorridor) return;  // it leaves the lane free
  if (std::abs(go) <= kMaxLateral) {
    if (std::abs(go) > std::abs(wantLateral)) wantLateral = go;
    // Slowly past it, and not into it before the car is clear of it sideways.
    advice.speedCap = std::min(advice.speedCap, kPassing);
  }
  if (r.nearestAhead < 1e8f) stopBefore(r.nearestAhead - along - kHazardGap, advice);
}

void HazardWatch::meet(const tr::GameObject& o, std::string_view tag,
                       const std::vector<Body>& bodies, tr::Vec3 mid, tr::Vec3 v, float along,
                       float& wantLateral, HazardAdvice& advice) const {
  const bool moving = glm::length(v) > kMoving;
  if (!moving && o.compareTag(hazards::Bus::kObstacle)) waryOfBus(mid, along, advice);
  // A tree that has begun to come down ends a run until it lies flat: wait short of its foot
  // until then, and go round it after.
  if (treeComingDown(o, tag) && !runState().isTreeCompletelyfall) {
    waitForTree(o, along, advice);
    return;
  }
  const Reach r = reach(bodies, v, moving, along);
  if (moving) {
    // Wait for it to pass: stop short of where it is or is going.
    if (r.nearestAhead < 1e8f) stopBefore(r.nearestAhead - along - kHazardGap, advice);
  } else if (r.lo < 1e8f) {
    goRound(r, along, wantLateral, advice);
  }
}

void HazardWatch::obstacles(tr::Engine& engine, const tr::GameObject& car, float along, float speed,
                            HazardAdvice& advice) {
  const double now = engine.time().time;
  const float dt = lastTime_ < 0.0 ? 0.f : static_cast<float>(now - lastTime_);
  const tr::Vec3 carAt = flat(car.transform().position());
  float wantLateral = 0.f;
  std::map<const tr::GameObject*, tr::Vec3> seen;
  for (std::size_t t = 0; t < tagged_.tags.size(); ++t) {
    const std::string_view tag = tagged_.tags[t];
    for (tr::GameObject* o : active(tagged_.obstacles[t])) {
      // A tree's body is tagged as the tree is; the tree stands for both.
      if (o->parent() && o->parent()->compareTag(tag)) continue;
      const std::optional<tr::Vec3> mid = nearby(*o, car, carAt);
      if (!mid) continue;
      seen[o] = *mid;
      meet(*o, tag, bodiesOf(*o), *mid, velocityOf(o, *mid, dt), along, wantLateral, advice);
    }
  }
  lastSeen_ = std::move(seen);
  // Ease across, as a driver steers round something.
  const float rate = kSideways * std::max(dt, 1.f / 60.f);
  lateral_ += std::clamp(wantLateral - lateral_, -rate, rate);
  advice.lateral = lateral_;
  (void)speed;
}

}  // namespace autopilot
