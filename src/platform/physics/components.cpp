// The Collider and Rigidbody components: what the game asks of a body, passed to its record.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/world_impl.h"

namespace tr {

Rigidbody* Collider::attachedRigidbody() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* rb = o->getComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

void Collider::onEnable() {
  engine().physics().add(*this);
}
void Collider::onDisable() {
  engine().physics().remove(*this);
}

void Collider::rebuild() {
  if (!record_) return;  // not in the world yet: it joins with its current fields
  PhysicsWorld& w = engine().physics();
  w.remove(*this);
  w.add(*this);
}

void Rigidbody::onEnable() {
  engine().physics().add(*this);
}
void Rigidbody::onDisable() {
  engine().physics().remove(*this);
}

BodyRecord* Rigidbody::record() {
  // A body enabled this frame joins the world now, so that what is asked of it takes effect.
  if (!record_ && isActiveAndEnabled()) engine().physics().flushPending();
  return record_;
}

void Rigidbody::rebuild() {
  if (BodyRecord* r = record()) engine().physics().impl_->buildBody(*r);
}

void Rigidbody::setKinematic(bool kinematic) {
  record();
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (!record_ || !record_->body) return;
  // Changing kind means taking the body out of the world and putting it back.
  PhysicsWorld::Impl& w = *engine().physics().impl_;
  btRigidBody& b = *record_->body;
  w.world.removeRigidBody(&b);
  if (kinematic) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(0.f, btVector3(0, 0, 0));
    b.setLinearVelocity({0, 0, 0});
    b.setAngularVelocity({0, 0, 0});
    record_->motion->setWorldTransform(b.getWorldTransform());
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const float m = std::max(mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (record_->compound->getNumChildShapes() > 0) {
      record_->compound->calculateLocalInertia(m, inertia);
    } else {
      inertia = btVector3(m, m, m) * 0.4f;
    }
    b.setMassProps(m, inertia);
    btTransform t;
    record_->motion->getWorldTransform(t);
    b.setWorldTransform(t);
  }
  b.updateInertiaTensor();
  b.setActivationState(DISABLE_DEACTIVATION);
  w.world.addRigidBody(&b, kAllGroups, kAllGroups);
  if (!useGravity) b.setGravity({0, 0, 0});
  applyLocks(*record_);
}

void Rigidbody::setConstraints(AxisLocks locks) {
  record();
  locks_ = locks;
  if (record_ && record_->body) applyLocks(*record_);
}

Vec3 Rigidbody::velocity() const {
  if (!record_ || !record_->body || kinematic_) return Vec3(0.f);
  return vec(record_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(Vec3 v) {
  record();
  if (!record_ || !record_->body || kinematic_ || !math::finite(v)) return;
  // Locked axes stay still: setting the velocity bypasses the body's linear factor.
  if (locks_.positionX) v.x = 0.f;
  if (locks_.positionY) v.y = 0.f;
  if (locks_.positionZ) v.z = 0.f;
  record_->body->setLinearVelocity(bt(v));
}

Vec3 Rigidbody::angularVelocity() const {
  if (!record_ || !record_->body || kinematic_) return Vec3(0.f);
  return vec(record_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  record();
  if (!record_ || !record_->body || kinematic_ || !math::finite(w)) return;
  if (locks_.rotationX) w.x = 0.f;
  if (locks_.rotationY) w.y = 0.f;
  if (locks_.rotationZ) w.z = 0.f;
  record_->body->setAngularVelocity(bt(w));
}

Vec3 Rigidbody::pointVelocity(Vec3 p) const {
  if (!record_ || !record_->body || kinematic_) return Vec3(0.f);
  const btRigidBody& b = *record_->body;
  return vec(b.getVelocityInLocalPoint(bt(p) - b.getCenterOfMassPosition()));
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  record();
  if (!record_ || !record_->body || kinematic_ || !math::finite(f)) return;
  btRigidBody& b = *record_->body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(bt(f));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(bt(f * mass));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(bt(f));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(bt(f * mass));
      break;
  }
}

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  record();
  if (!record_ || !record_->body || kinematic_ || !math::finite(f) || !math::finite(p)) return;
  btRigidBody& b = *record_->body;
  btVector3 rel = bt(p) - b.getCenterOfMassPosition();
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    b.applyImpulse(bt(mode == ForceMode::VelocityChange ? f * mass : f), rel);
  } else {
    b.applyForce(bt(mode == ForceMode::Acceleration ? f * mass : f), rel);
  }
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  record();
  if (!record_ || !record_->body || kinematic_ || !math::finite(t)) return;
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    record_->body->applyTorqueImpulse(bt(t));
  } else {
    record_->body->applyTorque(bt(t));
  }
}

void Rigidbody::teleport(Vec3 position, Quat rotation) {
  if (!math::finite(position) || !math::finite(rotation)) return;
  record();
  Transform& t = gameObject().transform();
  t.setPosition(position);
  t.setRotation(rotation);
  if (!record_ || !record_->body) return;
  btTransform x = bodyWorld(*this);
  btRigidBody& b = *record_->body;
  b.setWorldTransform(x);
  b.setInterpolationWorldTransform(x);
  record_->motion->setWorldTransform(x);
  b.setLinearVelocity({0, 0, 0});
  b.setAngularVelocity({0, 0, 0});
  b.clearForces();
  record_->version = chainVersion(gameObject());
}

}  // namespace tr
