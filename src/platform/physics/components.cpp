// SPDX-License-Identifier: MIT
// The Collider and Rigidbody components: what the game asks of a body, passed to its record.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/world_impl.h"

namespace tr {

// The nearest body upwards wins, so a body nested under another keeps its own colliders. The
// result may not be in the world yet; PhysicsWorld::add checks its record_ and lets the collider
// stand alone until then.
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

// Removing ends the collider's current pairs, and adding makes a fresh record. If it belongs to a
// body in the world, that body is built again too and loses its velocity, so flipping a trigger or
// shifting a centre stops a moving body.
void Collider::rebuild() {
  if (!record_) return;  // not in the world: it joins as it is defined when it is enabled
  PhysicsWorld& w = engine().physics();
  w.remove(*this);
  w.add(*this);
}

void Collider::setTrigger(bool trigger) {
  if (def_.isTrigger == trigger) return;
  def_.isTrigger = trigger;
  rebuild();
}

void Collider::setCenter(Vec3 center) {
  if (!math::finite(center) || def_.center == center) return;
  def_.center = center;
  rebuild();
}

int Collider::layer() const {
  return def_.layer >= 0 ? def_.layer : gameObject().layer();
}

void Rigidbody::onEnable() {
  engine().physics().add(*this);
  // Steps move the body, or game code does in its fixed updates: either way it is drawn
  // between its stepped poses (one placed in a frame is drawn where it is).
  engine().drawnPoses().follow(gameObject());
}
void Rigidbody::onDisable() {
  engine().physics().remove(*this);
  engine().drawnPoses().unfollow(gameObject());
}

void Rigidbody::rebuild() {
  if (record_) engine().physics().impl_->buildBody(*record_);
}

void Rigidbody::setMass(float mass) {
  if (!std::isfinite(mass)) return;
  // def_ keeps the value as given; buildBody raises it to at least 0.0001 for a dynamic body,
  // since Bullet takes mass 0 as static.
  def_.mass = mass;
  rebuild();
}

void Rigidbody::setCenterOfMass(Vec3 local) {
  if (!math::finite(local)) return;
  def_.centerOfMass = local;
  rebuild();
}

// Unlike setMass, this changes the existing Bullet body in place, keeping its compound shape and
// motion state. Out of the world only def_ changes, and buildBody reads it on joining.
void Rigidbody::setKinematic(bool kinematic) {
  if (def_.isKinematic == kinematic) return;
  def_.isKinematic = kinematic;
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
    // Bullet reads a kinematic body's pose from its motion state, so that must hold the present
    // pose or the body could jump to an older one.
    record_->motion->setWorldTransform(b.getWorldTransform());
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const float m = std::max(def_.mass, 1e-4f);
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
  // Set before joining: still colliders sleep, so a pair with one is tested only while the body
  // stays awake.
  b.setActivationState(DISABLE_DEACTIVATION);
  w.world.addRigidBody(&b, kAllGroups, kAllGroups);
  // addRigidBody gives a dynamic body the world's gravity, so clearing it has to come after.
  if (!def_.useGravity) b.setGravity({0, 0, 0});
  applyLocks(*record_);
}

void Rigidbody::setConstraints(AxisLocks locks) {
  def_.constraints = locks;
  if (record_ && record_->body) applyLocks(*record_);
}

Vec3 Rigidbody::velocity() const {
  if (!record_ || !record_->body || def_.isKinematic) return Vec3(0.f);
  return vec(record_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(Vec3 v) {
  if (!record_ || !record_->body || def_.isKinematic || !math::finite(v)) return;
  // Locked axes stay still: setting the velocity bypasses the body's linear factor.
  if (def_.constraints.positionX) v.x = 0.f;
  if (def_.constraints.positionY) v.y = 0.f;
  if (def_.constraints.positionZ) v.z = 0.f;
  record_->body->setLinearVelocity(bt(v));
}

Vec3 Rigidbody::angularVelocity() const {
  if (!record_ || !record_->body || def_.isKinematic) return Vec3(0.f);
  return vec(record_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!record_ || !record_->body || def_.isKinematic || !math::finite(w)) return;
  if (def_.constraints.rotationX) w.x = 0.f;
  if (def_.constraints.rotationY) w.y = 0.f;
  if (def_.constraints.rotationZ) w.z = 0.f;
  record_->body->setAngularVelocity(bt(w));
}

Vec3 Rigidbody::pointVelocity(Vec3 p) const {
  if (!record_ || !record_->body || def_.isKinematic) return Vec3(0.f);
  const btRigidBody& b = *record_->body;
  // Bullet wants the offset from the centre of mass in world axes. With a spin of 2 radians a
  // second about +Y, a point 3 along +X gains 6 towards -Z.
  return vec(b.getVelocityInLocalPoint(bt(p) - b.getCenterOfMassPosition()));
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  if (!record_ || !record_->body || def_.isKinematic || !math::finite(f)) return;
  btRigidBody& b = *record_->body;
  // Forces wait for the next step, impulses change the velocity at once. Bullet divides by mass,
  // so the two modes that ignore mass multiply by it first: an acceleration of 5 on mass 1200
  // becomes a force of 6000.
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(bt(f));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(bt(f * def_.mass));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(bt(f));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(bt(f * def_.mass));
      break;
  }
}

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!record_ || !record_->body || def_.isKinematic || !math::finite(f) || !math::finite(p))
    return;
  btRigidBody& b = *record_->body;
  btVector3 rel = bt(p) - b.getCenterOfMassPosition();
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    b.applyImpulse(bt(mode == ForceMode::VelocityChange ? f * def_.mass : f), rel);
  } else {
    b.applyForce(bt(mode == ForceMode::Acceleration ? f * def_.mass : f), rel);
  }
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  if (!record_ || !record_->body || def_.isKinematic || !math::finite(t)) return;
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    record_->body->applyTorqueImpulse(bt(t));
  } else {
    record_->body->applyTorque(bt(t));
  }
}

void Rigidbody::teleport(Vec3 position, Quat rotation) {
  if (!math::finite(position) || !math::finite(rotation)) return;
  Transform& t = gameObject().transform();
  t.setPosition(position);
  t.setRotation(rotation);
  engine().drawnPoses().snap(gameObject());
  if (!record_ || !record_->body) return;
  // Taken only after the object has moved, as bodyWorld reads its pose and adds the turned centre
  // of mass: at the origin, yawed 90 degrees, an offset of {0, 0, 1} puts the body at {1, 0, 0}.
  btTransform x = bodyWorld(*this);
  btRigidBody& b = *record_->body;
  b.setWorldTransform(x);
  b.setInterpolationWorldTransform(x);
  record_->motion->setWorldTransform(x);
  b.setLinearVelocity({0, 0, 0});
  b.setAngularVelocity({0, 0, 0});
  b.clearForces();
  // Stored after the move, as buildBody does, so the version matches the pose the body already
  // has.
  record_->version = chainVersion(gameObject());
}

}  // namespace tr
