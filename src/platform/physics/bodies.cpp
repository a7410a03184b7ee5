// SPDX-License-Identifier: MIT
// Bodies and colliders in the world: their records, joining and leaving it.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/world_impl.h"

namespace tr {

// Sums the transformVersion of the object and its ancestors, so a change in a parent shows in its
// children too. The 1 added per link makes depth count even where versions are zero. Records store
// the sum at the moment their Bullet object is placed to match the scene.
std::uint64_t chainVersion(const GameObject& o) {
  std::uint64_t v = 0;
  for (const GameObject* p = &o; p; p = p->parent()) v += p->transformVersion() * 2654435761u + 1;
  return v;
}

ColliderRecord* colliderOf(const btCollisionObject* o, int child) {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (child >= 0 && child < static_cast<int>(b->solids.size())) {
      return b->solids[static_cast<std::size_t>(child)];
    }
    return b->solids.empty() ? nullptr : b->solids.front();
  }
  return nullptr;
}
BodyRecord* bodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyTag) return static_cast<BodyRecord*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderTag) {
    return static_cast<ColliderRecord*>(o->getUserPointer())->body;
  }
  return nullptr;
}
int layerOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kColliderTag) {
    return static_cast<ColliderRecord*>(o->getUserPointer())->collider->layer();
  }
  if (o->getUserIndex() == kBodyTag) {
    return static_cast<BodyRecord*>(o->getUserPointer())->rb->gameObject().layer();
  }
  return 0;
}

// World transform of a collider's shape: its object's, moved by `center`.
btTransform colliderWorld(const Collider& c) {
  const Transform& t = c.gameObject().transform();
  Vec3 p = t.transformPoint(c.center());
  btTransform x;
  x.setOrigin(bt(p));
  x.setRotation(bt(t.rotation()));
  return x;
}

// Bullet takes a body's origin as its centre of mass, so the object's position is shifted by the
// rotated offset. An unrotated object at (0, 5, 0) with centerOfMass (0, -1, 0) gives a body at
// (0, 4, 0). buildBody places the child shapes around the same point, so the two formulas must
// stay alike.
btTransform bodyWorld(const Rigidbody& rb) {
  const Transform& t = rb.gameObject().transform();
  btTransform x;
  x.setRotation(bt(t.rotation()));
  x.setOrigin(bt(t.position() + t.rotation() * rb.def().centerOfMass));
  return x;
}

void applyLocks(BodyRecord& b) {
  const AxisLocks& l = b.rb->constraints();
  b.body->setLinearFactor(
      {l.positionX ? 0.f : 1.f, l.positionY ? 0.f : 1.f, l.positionZ ? 0.f : 1.f});
  b.body->setAngularFactor(
      {l.rotationX ? 0.f : 1.f, l.rotationY ? 0.f : 1.f, l.rotationZ ? 0.f : 1.f});
  // The factors only scale what forces and impulses add later, so speed already present on a
  // locked axis has to be removed by hand.
  btVector3 v = b.body->getLinearVelocity();
  b.body->setLinearVelocity(
      {l.positionX ? 0.f : v.x(), l.positionY ? 0.f : v.y(), l.positionZ ? 0.f : v.z()});
  btVector3 w = b.body->getAngularVelocity();
  b.body->setAngularVelocity(
      {l.rotationX ? 0.f : w.x(), l.rotationY ? 0.f : w.y(), l.rotationZ ? 0.f : w.z()});
}

void PhysicsWorld::Impl::addStandalone(ColliderRecord& r) {
  const Collider& c = *r.collider;
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  r.object->setWorldTransform(colliderWorld(c));
  r.object->setUserIndex(kColliderTag);
  r.object->setUserPointer(&r);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  // What a body carries moves with it every step and stays awake.
  if (r.body) r.object->setActivationState(DISABLE_DEACTIVATION);
  world.addCollisionObject(r.object.get(), kAllGroups, kAllGroups);
  // The still world sleeps, triggers too, so the step does not recompute the bounds of thousands
  // of objects that have not moved; followMovedObjects refreshes them when the game moves one.
  // Bodies never sleep, so every pair still has an awake side and is tested.
  if (!r.body) r.object->setActivationState(ISLAND_SLEEPING);
  r.version = chainVersion(c.gameObject());
}

// Does nothing for a solid that lives in a body's compound, so callers need not check. The world
// must let go of the object before it is freed.
void PhysicsWorld::Impl::removeStandalone(ColliderRecord& r) {
  if (!r.object) return;
  world.removeCollisionObject(r.object.get());
  r.object.reset();
}

// Builds the body from its definition and the colliders that now belong to it: solids become
// children of one compound shape, while triggers keep objects of their own. The result is a new
// Bullet body, so any velocity is lost.
void PhysicsWorld::Impl::buildBody(BodyRecord& b) {
  const Rigidbody& rb = *b.rb;
  const BodyDef& def = rb.def();
  // The old body points at the compound and motion state that are replaced below, so it goes
  // first.
  if (b.body) {
    world.removeRigidBody(b.body.get());
    b.body.reset();
  }
  for (ColliderRecord* c : b.solids) c->childIndex = -1;
  b.solids.clear();
  b.triggers.clear();
  b.compound = std::make_unique<btCompoundShape>(true, 4);
  const Transform& bt0 = rb.gameObject().transform();
  const Quat bodyRot = bt0.rotation();
  const Vec3 bodyPos = bt0.position() + bodyRot * def.centerOfMass;
  for (auto& rec : colliders) {
    ColliderRecord& r = *rec;
    // The nearest body up the hierarchy owns a collider, so those of a nested body are passed
    // over.
    if (r.collider->attachedRigidbody() != &rb) continue;
    r.body = &b;
    if (r.collider->isTrigger()) {
      b.triggers.push_back(&r);
      continue;
    }
    // A solid may have stood alone until now; left in the world, its own object would collide with
    // the body that includes it.
    removeStandalone(r);
    const Transform& ct = r.collider->gameObject().transform();
    Vec3 worldCentre = ct.transformPoint(r.collider->center());
    btTransform local;
    // Moves the centre from world space into the body's frame: a collider at (0, 5, 0) on an
    // unrotated body at (0, 4, 0) sits at (0, 1, 0).
    local.setOrigin(bt(glm::inverse(bodyRot) * (worldCentre - bodyPos)));
    local.setRotation(bt(glm::inverse(bodyRot) * ct.rotation()));
    // Taken before the shape is added, so it equals the position in both the compound and solids,
    // which colliderOf relies on.
    r.childIndex = b.compound->getNumChildShapes();
    b.compound->addChildShape(local, r.shape.get());
    b.solids.push_back(&r);
  }
  for (ColliderRecord* t : b.triggers) {
    if (!t->object) addStandalone(*t);
    t->object->setActivationState(DISABLE_DEACTIVATION);
  }
  const bool kinematic = def.isKinematic;
  // Bullet treats zero mass as immovable, so the lower bound keeps a free body free even when its
  // definition says zero or less.
  const float mass = kinematic ? 0.f : std::max(def.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.f && b.compound->getNumChildShapes() > 0) {
    b.compound->calculateLocalInertia(mass, inertia);
  } else if (mass > 0.f) {
    inertia = btVector3(mass, mass, mass) * 0.4f;  // a point mass needs some inertia
  }
  b.motion = std::make_unique<btDefaultMotionState>(bodyWorld(rb));
  btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), b.compound.get(), inertia);
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  // Bullet wants damping between 0 and 1: drag 5 becomes 0.1, and 50 or more is held at 1.
  info.m_linearDamping = std::clamp(def.drag * 0.02f, 0.f, 1.f);
  info.m_angularDamping = std::clamp(def.angularDrag * 0.02f, 0.f, 1.f);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(kBodyTag);
  b.body->setUserPointer(&b);
  if (kinematic) {
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  b.body->setActivationState(DISABLE_DEACTIVATION);
  applyLocks(b);
  world.addRigidBody(b.body.get(), kAllGroups, kAllGroups);
  // Adding a body to the world gives it the world's gravity, so this has to come after.
  if (!def.useGravity) b.body->setGravity({0, 0, 0});
  b.version = chainVersion(rb.gameObject());
}

// A collider joins the world complete, as it is defined: the body it belongs to, if that is in
// the world, is built again with it; otherwise it stands alone until its body joins.
void PhysicsWorld::add(Collider& c) {
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  c.record_ = rec.get();
  impl_->buildShape(*rec, c.gameObject().transform().lossyScale());
  ColliderRecord* raw = rec.get();
  // buildBody finds colliders by scanning this list, so the record must be in it first. The raw
  // pointer survives the move because the list owns records through unique_ptr.
  impl_->colliders.push_back(std::move(rec));
  Rigidbody* rb = c.attachedRigidbody();
  // A body that is not enabled has no record, and the collider stands alone until it joins.
  BodyRecord* body = rb ? rb->record_ : nullptr;
  if (body) {
    impl_->buildBody(*body);
  } else {
    impl_->addStandalone(*raw);
  }
}

void PhysicsWorld::remove(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  // Trigger exits are delivered while the record still exists, since the callbacks are given its
  // collider.
  impl_->exitPairsOf(r);
  BodyRecord* body = r->body;
  impl_->removeStandalone(*r);
  if (body) {
    std::erase(body->triggers, r);
    if (r->childIndex >= 0 && body->body) {
      // Take the shape out of the body before the shape goes.
      impl_->world.removeRigidBody(body->body.get());
      body->body.reset();
      body->compound.reset();
      body->solids.clear();
    }
  }
  c.record_ = nullptr;
  std::erase_if(impl_->colliders, [r](const auto& p) { return p.get() == r; });
  // Runs after the record has left the list, or the scan would pick the shape up again. Removing a
  // trigger leaves the Bullet body in place, so it is not rebuilt and keeps its velocity.
  if (body && body->rb->record_ && !body->body) impl_->buildBody(*body);
}

// A body joins the world with the enabled colliders below it that are in the world already.
void PhysicsWorld::add(Rigidbody& rb) {
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rb.record_ = rec.get();
  BodyRecord* raw = rec.get();
  impl_->bodies.push_back(std::move(rec));
  impl_->buildBody(*raw);
}

void PhysicsWorld::remove(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  if (b->body) impl_->world.removeRigidBody(b->body.get());
  b->body.reset();
  // Its colliders stay, standing still where they are.
  std::vector<ColliderRecord*> members = b->solids;
  // A copy is needed because both lists are freed with the body's record before the colliders are
  // added back.
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderRecord* c : members) {
    impl_->exitPairsOf(c);
    // Must be cleared before addStandalone, which keeps an object awake when its record has a
    // body.
    c->body = nullptr;
    c->childIndex = -1;
    impl_->removeStandalone(*c);
  }
  rb.record_ = nullptr;
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
  for (ColliderRecord* c : members) impl_->addStandalone(*c);
}

}  // namespace tr
