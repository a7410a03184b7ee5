// SPDX-License-Identifier: MIT
// The physics world: its settings and the fixed step.
#include <algorithm>

#include "platform/physics/world_impl.h"

namespace tr {

const std::string& RaycastHit::tag() const {
  static const std::string none;
  return object ? object->tag() : none;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Takes the objects out of Bullet's world while the records still own them, and clears the
// components' pointers to records that are about to be freed.
PhysicsWorld::~PhysicsWorld() {
  for (auto& b : impl_->bodies) {
    if (b->body) impl_->world.removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
  }
  for (auto& c : impl_->colliders) {
    impl_->removeStandalone(*c);
    c->collider->record_ = nullptr;
  }
}

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->world.setGravity(bt(g));
  // Bullet hands a new world gravity to active bodies only, so sleeping ones get it here.
  for (auto& b : impl_->bodies) {
    if (b->body && b->rb->def().useGravity) b->body->setGravity(bt(g));
  }
}
Vec3 PhysicsWorld::gravity() const {
  return vec(impl_->world.getGravity());
}

// Numbers out of range are ignored. Both rows are written because layersMeet() reads only the
// first layer's row.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= PhysicsLayers::kCount || b >= PhysicsLayers::kCount) return;
  auto set = [&](int x, int y) {
    auto& row = impl_->layerMatrix[static_cast<std::size_t>(x)];
    row = collide ? (row | (1u << y)) : (row & ~(1u << y));
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return impl_->layersMeet(a, b);
}

std::size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size();
}

// The order matters: the game's moves go in before Bullet runs, and objects take their new places
// before contact events are sent. With 0 substeps Bullet simulates dt as one step instead of
// dividing it.
void PhysicsWorld::step(float dt) {
  impl_->followMovedObjects();
  impl_->world.stepSimulation(dt, 0);
  ++steps_;
  impl_->moveObjectsWithBodies();
  impl_->dispatchContacts();
}

// Objects moved by the game carry their bodies and colliders with them.
void PhysicsWorld::Impl::followMovedObjects() {
  for (auto& b : bodies) {
    if (!b->body) continue;
    GameObject& o = b->rb->gameObject();
    // A parent moved counts too: a body below a group that is placed carries along.
    const std::uint64_t v = chainVersion(o);
    if (v == b->version) continue;
    btTransform t = bodyWorld(*b->rb);
    if (b->rb->isKinematic()) {
      b->motion->setWorldTransform(t);
    } else {
      b->body->setWorldTransform(t);
      b->body->setInterpolationWorldTransform(t);
      b->motion->setWorldTransform(t);
    }
    b->version = v;
  }
  for (auto& c : colliders) {
    if (!c->object) continue;
    std::uint64_t v = chainVersion(c->collider->gameObject());
    if (v == c->version && !c->body) continue;
    c->object->setWorldTransform(colliderWorld(*c->collider));
    // A still collider sleeps: its bounds are refreshed here, not by the step.
    if (!c->object->isActive()) world.updateSingleAabb(c->object.get());
    c->version = v;
  }
}

// Objects of free bodies go where the step took them.
void PhysicsWorld::Impl::moveObjectsWithBodies() {
  for (auto& b : bodies) {
    if (!b->body || b->rb->isKinematic()) continue;
    const btTransform& t = b->body->getWorldTransform();
    Transform& tr = b->rb->gameObject().transform();
    Quat q = quat(t.getRotation());
    tr.setRotation(q);
    // Bullet's origin is the centre of mass, so the rotated offset is taken off: with centre (0,
    // 1, 0), no rotation and the body at height 5, the object stands at 4.
    tr.setPosition(vec(t.getOrigin()) - q * b->rb->def().centerOfMass);
    // Noted after our own write, so that followMovedObjects() does not take it for a move by the
    // game.
    b->version = chainVersion(b->rb->gameObject());
  }
}

// Bullet's step alone: no transforms are exchanged, steps_ does not advance and no contact events
// go out.
void PhysicsWorld::bareSimulationStep(float dt) {
  impl_->world.stepSimulation(dt, 0);
}

}  // namespace tr
