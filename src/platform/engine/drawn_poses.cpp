// SPDX-License-Identifier: MIT
#include "platform/engine/drawn_poses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"

namespace tr {

namespace {

// `correction` applied to `pose`: the pose moved as its anchor was.
Pose compose(const Pose& correction, const Pose& pose) {
  return {correction.position + correction.rotation * pose.position,
          correction.rotation * pose.rotation};
}

// What takes `from` to `to`.
Pose between(const Pose& from, const Pose& to) {
  // Equal poses give the exact identity, which later comparisons with Pose{} rely on; the
  // arithmetic below could round away from it.
  if (from == to) return {};
  const Quat q = to.rotation * glm::inverse(from.rotation);
  // The rotation turns about the world's origin, so the shift makes up for it: a half turn about y
  // in place at (1,0,0) takes the position to (-1,0,0) and needs a shift of (2,0,0).
  return {to.position - q * from.position, q};
}

bool jumped(const Pose& a, const Pose& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // below keeps rounding from making acos return NaN.
  const float cosHalf = std::fabs(glm::dot(a.rotation, b.rotation));
  const float angle = 2.f * std::acos(std::min(cosHalf, 1.f));
  return glm::distance(a.position, b.position) > DrawnPoses::kJumpMetres ||
         angle > DrawnPoses::kJumpRadians;
}

bool before(const DrawnPoses::Moved& m, const GameObject* o) {
  return m.object < o;
}

}  // namespace

Pose DrawnPoses::worldPose(const Transform& t) {
  return {t.position(), t.rotation()};
}

Pose DrawnPoses::blend(const Pose& from, const Pose& to, float t) {
  if (from == to) return to;
  return {math::lerp(from.position, to.position, t), math::slerp(from.rotation, to.rotation, t)};
}

DrawnPoses::Followed* DrawnPoses::find(const GameObject& object) {
  for (Followed& f : followed_) {
    if (f.object.get() == &object) return &f;
  }
  return nullptr;
}

void DrawnPoses::follow(GameObject& object, Adjuster* adjuster) {
  Followed* f = find(object);
  if (!f) {
    f = &followed_.emplace_back();
    f->object = &object;
  }
  // One entry serves all holders of an object. A later adjuster replaces the earlier one, and a
  // follow without one leaves it in place.
  ++f->holders;
  if (adjuster) f->adjuster = adjuster;
}

void DrawnPoses::unfollow(const GameObject& object, const Adjuster* adjuster) {
  for (auto it = followed_.begin(); it != followed_.end(); ++it) {
    if (it->object.get() != &object) continue;
    // Only the adjuster's own holder clears it; others may leave without disturbing it.
    if (adjuster && it->adjuster == adjuster) it->adjuster = nullptr;
    if (--it->holders <= 0) followed_.erase(it);
    return;
  }
}

void DrawnPoses::snap(const GameObject& object) {
  if (Followed* f = find(object)) f->snap = true;
}

void DrawnPoses::carry(GameObject& follower, GameObject& leader) {
  for (Carried& c : carried_) {
    if (c.follower.get() == &follower) {
      c.leader = &leader;
      return;
    }
  }
  carried_.push_back({&follower, &leader});
}

void DrawnPoses::afterStep() {
  for (Followed& f : followed_) {
    const GameObject* o = f.object.get();
    // An inactive object keeps its last poses and any pending snap until a step finds it active
    // again.
    if (!o || !o->activeInHierarchy()) continue;
    const Pose now = worldPose(o->transform());
    // Making both poses equal leaves nothing to blend, so a first sighting, a snap or a jump is
    // drawn without a sweep.
    f.previous = (!f.known || f.snap || jumped(f.current, now)) ? now : f.current;
    f.current = now;
    f.known = true;
    f.snap = false;
  }
}

void DrawnPoses::setMoved(GameObject& object, const Pose& drawn, const Pose& correction) {
  // Insertion keeps moved_ sorted by address, as the binary searches need. It may also shift or
  // reallocate entries, so pointers into moved_ do not outlast this call.
  auto it = std::lower_bound(moved_.begin(), moved_.end(), &object, before);
  if (it != moved_.end() && it->object == &object) {
    it->drawn = drawn;
    it->correction = correction;
  } else {
    moved_.insert(it, {&object, &object, drawn, correction});
  }
}

void DrawnPoses::prepare(float stepFraction) {
  // The clock may stand a hair before the last step, as the engine's step loop allows a small
  // tolerance, which gives a slightly negative fraction.
  const float t = std::clamp(stepFraction, 0.f, 1.f);
  moved_.clear();
  std::erase_if(followed_, [](const Followed& f) { return !f.object; });
  std::erase_if(carried_, [](const Carried& c) { return !c.follower || !c.leader; });
  // Every followed object gets its own entry, still or not: it was placed in the world by the
  // steps, so a moving parent does not carry it.
  for (Followed& f : followed_) {
    GameObject* o = f.object.get();
    if (!o->activeInHierarchy()) continue;
    const Pose now = worldPose(o->transform());
    // Placed since the last step (by game code in a frame, or a command): drawn where it is.
    if (!f.known || now != f.current) {
      f.previous = f.current = now;
      f.known = true;
    }
    // With x stepped from 0 to 1 and t at 0.25, the object is drawn at 0.25 and its correction is
    // -0.75 from the transform.
    const Pose drawn = blend(f.previous, f.current, t);
    setMoved(*o, drawn, between(now, drawn));
  }
  // A second pass, so that an adjuster can ask for the blended pose of any followed object,
  // wherever that stands in the list. Adjusters run in list order, and a later one sees what
  // earlier ones changed.
  for (Followed& f : followed_) {
    GameObject* o = f.object.get();
    if (!f.adjuster || !o->activeInHierarchy()) continue;
    Pose drawn = pose(*o);
    f.adjuster->adjustDrawnPose(*this, drawn);
    setMoved(*o, drawn, between(worldPose(o->transform()), drawn));
  }
  // Last, so that followers take their leader's correction with its adjustment included.
  for (const Carried& c : carried_) {
    GameObject* follower = c.follower.get();
    const Moved* lead = anchor(*c.leader.get());
    if (!lead || lead->correction == Pose{} || !follower->activeInHierarchy()) continue;
    const auto it = std::lower_bound(moved_.begin(), moved_.end(), follower, before);
    if (it != moved_.end() && it->object == follower) continue;  // stepped itself
    // Copied because setMoved() may move the entry `lead` points to.
    const Pose correction = lead->correction;
    setMoved(*follower, compose(correction, worldPose(follower->transform())), correction);
  }
}

const DrawnPoses::Moved* DrawnPoses::anchor(const GameObject& object) const {
  if (moved_.empty()) return nullptr;
  // The nearest entry wins, even one with an identity correction: a followed child keeps its own
  // pose and does not take its parent's correction as well. The `alive` test keeps an entry of a
  // destroyed object from matching a new object at the same address.
  for (const GameObject* o = &object; o; o = o->parent()) {
    const auto it = std::lower_bound(moved_.begin(), moved_.end(), o, before);
    if (it != moved_.end() && it->object == o && it->alive) return &*it;
  }
  return nullptr;
}

Pose DrawnPoses::pose(const GameObject& object) const {
  const Moved* a = anchor(object);
  if (a && a->object == &object) return a->drawn;
  const Pose now = worldPose(object.transform());
  return a ? compose(a->correction, now) : now;
}

glm::mat4 DrawnPoses::matrix(const Transform& transform) const {
  const Moved* a = anchor(transform.gameObject());
  if (!a || a->correction == Pose{}) return transform.localToWorld();
  const glm::mat4 k = glm::translate(glm::mat4(1.f), a->correction.position) *
                      glm::mat4_cast(a->correction.rotation);
  // Applied on the left, in world space, so the transform's own scale is kept; it is the same
  // rotate-then-shift as compose().
  return k * transform.localToWorld();
}

}  // namespace tr
