// SPDX-License-Identifier: MIT
#pragma once
#include "platform/math.h"

namespace tr {

class GameObject;

// Whether a turn or a move is given along the object's own axes or the world's.
enum class Space { Self, World };

// Position, rotation and scale of a scene object, relative to its parent. The world matrix and
// rotation are kept until this transform or an ancestor's changes (or the parent does): a car's
// parts are read many times a frame and move once. Each is computed exactly as it would be
// afresh, so a kept value has the same bits.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  // A copy would report its changes to the same owner, so copying is ruled out.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  // Worked out from the quaternion, so the angles may differ from those last set while meaning the
  // same orientation.
  Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::fromEuler(degrees)); }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return math::toEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(math::fromEuler(degrees)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  void lookAt(Vec3 worldTarget, Vec3 worldUp = math::kUp);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void translate(Vec3 delta, Space space = Space::Self);

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Rotation only: unlike transformPoint(), neither position nor scale affects the result.
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  glm::mat4 localToWorld() const;

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;

  const Transform* parent() const;
  void changed();
  // Forgets the kept world values here and below. Below a transform that kept neither nothing
  // keeps one either (a child's are made from its parent's), so the walk stops there.
  void forgetWorld();

  GameObject* owner_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  mutable glm::mat4 world_{1.f};
  mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable bool worldKept_ = false;
  mutable bool rotationKept_ = false;
};

}  // namespace tr
