// SPDX-License-Identifier: MIT
#include "platform/engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"

namespace tr {

// Keeps a scene object's place relative to its parent and derives its world values by walking up
// the chain of parents. Setters, local or world, end in a local setter, which stores the value and
// calls changed(); that tells the owner and drops the kept world matrix and rotation here and
// below. Readers rebuild those two when asked and keep them in mutable fields, so const calls
// write too.
const Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::changed() {
  owner_->transformChanged();
  forgetWorld();
}

void Transform::forgetWorld() {
  // Both flags are tested because either can be set alone: localToWorld() does not call
  // rotation(), nor the reverse.
  if (!worldKept_ && !rotationKept_) return;
  worldKept_ = rotationKept_ = false;
  for (const auto& child : owner_->children_) child->transform_.forgetWorld();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  changed();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

glm::mat4 Transform::localToWorld() const {
  if (worldKept_) return world_;
  // Applied right to left: scale, rotate, then move. With scale 2 and position (5,0,0), the local
  // point (1,0,0) lands at (7,0,0); moving first would give (12,0,0).
  glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
  const Transform* p = parent();
  world_ = p ? p->localToWorld() * local : local;
  worldKept_ = true;
  return world_;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  if (rotationKept_) return worldRotation_;
  const Transform* p = parent();
  worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
  rotationKept_ = true;
  return worldRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  // Solves world = parent * local for the local rotation.
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return Vec3(localToWorld() * glm::vec4(local, 1.f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.f));
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-9f) return;
  setRotation(math::lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 euler, Space space) {
  Quat q = math::fromEuler(euler);
  if (space == Space::Self) {
    // On the right, q turns about the object's own axes; on the left, as below, about the world's.
    setLocalRotation(localRotation_ * q);
  } else {
    Quat world = rotation();
    setRotation(q * world);
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat q = math::angleAxis(degrees, axis);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = math::angleAxis(degrees, axis);
  // Turns the offset from the point: half a turn about y around (1,0,0) takes (3,0,0) to (-1,0,0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

}  // namespace tr
