// SPDX-License-Identifier: MIT
// Trigger and collision events: enter, stay and exit from the difference between this step's
// touching pairs and the last, delivered to the live components of both sides.
#include <algorithm>

#include "platform/physics/world_impl.h"

namespace tr {

namespace {

// The components that hear of a contact: those of the collider's object, and of its body's
// object when that is another one. Only live components hear.
std::vector<Component*> listeners(Collider& c) {
  // The list is a snapshot taken before any callback runs, so callbacks may switch components on
  // or off without disturbing the loop that walks it.
  std::vector<Component*> out;
  auto addFrom = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
      if (comp->isActiveAndEnabled()) out.push_back(comp);
    }
  };
  addFrom(c.gameObject());
  // The body's object is added only when it differs from the collider's own; otherwise its
  // components would hear the same contact twice.
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) {
    addFrom(rb->gameObject());
  }
  return out;
}

}  // namespace

void PhysicsWorld::Impl::deliverTrigger(ColliderRecord& self, ColliderRecord& other, int phase) {
  for (Component* c : listeners(*self.collider)) {
    // Checked again although listeners() already filtered: an earlier callback in this loop may
    // have disabled this component since the list was taken.
    if (!c->isActiveAndEnabled()) continue;
    if (phase == 0) c->onTriggerEnter(*other.collider);
    if (phase == 1) c->onTriggerStay(*other.collider);
    if (phase == 2) c->onTriggerExit(*other.collider);
  }
}

void PhysicsWorld::Impl::deliverCollision(ColliderRecord& self, const Collision& info, bool enter) {
  for (Component* c : listeners(*self.collider)) {
    if (!c->isActiveAndEnabled()) continue;
    if (enter) {
      c->onCollisionEnter(info);
    } else {
      c->onCollisionStay(info);
    }
  }
}

// Takes every pair of this collider out of `touching` before any exit is delivered, so a callback
// finds them already gone, and dispatchContacts, if it is running, skips them through its alive
// test. The record must still be intact here, since the exits read its collider. erase_if keeps
// the order of the rest, which the binary search relies on.
void PhysicsWorld::Impl::exitPairsOf(ColliderRecord* r) {
  std::vector<Pair> gone;
  std::erase_if(touching, [&](const Pair& p) {
    bool hit = p.a == r || p.b == r;
    if (hit) gone.push_back(p);
    return hit;
  });
  for (const Pair& p : gone) {
    contacts.erase({p.a, p.b});
    // Solid pairs are dropped silently; only triggers are told of an exit.
    if (!p.trigger) continue;
    deliverTrigger(*p.a, *p.b, 2);
    deliverTrigger(*p.b, *p.a, 2);
  }
}

void PhysicsWorld::Impl::collectTouching(std::vector<Pair>& out) {
  out.clear();
  contacts.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet keeps manifold points that are still slightly apart. Only a distance of zero or
      // less, touching or overlapping, counts as contact.
      if (pt.getDistance() > 0.f) continue;
      // Looked up for each point by its own child index, so one manifold can yield pairs of
      // different colliders.
      ColliderRecord* a = colliderOf(o0, pt.m_index0);
      ColliderRecord* b = colliderOf(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->collider->isTrigger() || b->collider->isTrigger();
      if (!trigger) {
        // Solid contacts count only when something in them moves freely.
        auto dynamic = [](ColliderRecord* r) { return r->body && !r->body->rb->isKinematic(); };
        if (!dynamic(a) && !dynamic(b)) continue;
      }
      Vec3 normal = vec(pt.m_normalWorldOnB);
      // Each pair is stored with the lower address first, so that it has a single key whichever
      // way round Bullet reports it. The normal is flipped with the swap to keep pointing from b
      // towards a.
      if (b < a) {
        std::swap(a, b);
        normal = -normal;
      }
      Contact& c = contacts[{a, b}];
      // A new entry is all zeros, and takes its point and normal from the first contact. Later
      // points add only their impulse: impulses of 2 and 3 give 5 at the first point.
      if (c.impulse == 0.f && c.point == Vec3(0.f)) {
        c.point = vec(pt.getPositionWorldOnB());
        c.normalOnB = normal;
      }
      c.impulse += pt.getAppliedImpulse();
      out.push_back({a, b, trigger});
    }
  }
  // The set operations in dispatchContacts need sorted lists without repeats. A pair touching at
  // three points is pushed three times; against a single copy from the last step, two would count
  // as newly entered.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorld::Impl::dispatchContacts() {
  // Enter, stay and exit from the difference between this step's touching pairs and the last.
  std::vector<Pair> now;
  collectTouching(now);
  std::vector<Pair> before = std::move(touching);
  // Updated before any callback, so that exitPairsOf called from one edits this step's list. `now`
  // stays a separate copy.
  touching = now;
  std::vector<Pair> entered, stayed, left;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(entered));
  // Elements are copied from the first range, so a stayed pair carries this step's trigger flag,
  // which the comparison ignores.
  std::set_intersection(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(stayed));
  std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                      std::back_inserter(left));

  // A callback may remove colliders: deliver only to pairs whose records still stand.
  auto alive = [&](const Pair& p) {
    // Compares addresses only and never reads the records, so it can be asked about a pair whose
    // collider has been removed.
    return std::binary_search(touching.begin(), touching.end(), p);
  };
  for (const auto& p : left) {
    if (!p.trigger) continue;
    deliverTrigger(*p.a, *p.b, 2);
    deliverTrigger(*p.b, *p.a, 2);
  }
  for (const auto& p : entered) {
    if (!alive(p)) continue;
    if (p.trigger) {
      deliverTrigger(*p.a, *p.b, 0);
      // Asked again between the two sides, because the first side's callbacks may have removed
      // either collider.
      if (alive(p)) deliverTrigger(*p.b, *p.a, 0);
    } else {
      deliverCollision(*p.a, collisionFor(p, true), true);
      if (alive(p)) deliverCollision(*p.b, collisionFor(p, false), true);
    }
  }
  for (const auto& p : stayed) {
    if (!alive(p)) continue;
    if (p.trigger) {
      deliverTrigger(*p.a, *p.b, 1);
      if (alive(p)) deliverTrigger(*p.b, *p.a, 1);
    } else {
      deliverCollision(*p.a, collisionFor(p, true), false);
      if (alive(p)) deliverCollision(*p.b, collisionFor(p, false), false);
    }
  }
}

// Describes the contact as one side sees it: the collider, object and body are the other side's,
// and the normal points towards the receiver.
Collision PhysicsWorld::Impl::collisionFor(const Pair& p, bool forA) const {
  Collision c;
  ColliderRecord* other = forA ? p.b : p.a;
  c.collider = other->collider;
  c.gameObject = &other->collider->gameObject();
  c.rigidbody = other->collider->attachedRigidbody();
  auto it = contacts.find({p.a, p.b});
  if (it != contacts.end()) {
    c.point = it->second.point;
    c.normal = forA ? it->second.normalOnB : -it->second.normalOnB;
    c.impulse = it->second.impulse;
  }
  auto velocityOf = [](ColliderRecord* r) {
    return r->body && r->body->body ? vec(r->body->body->getLinearVelocity()) : Vec3(0.f);
  };
  // The other side's velocity minus the receiver's, with zero for a side without a body. A
  // receiver moving at (0, 0, 10) into a wall gets (0, 0, -10).
  c.relativeVelocity = forA ? velocityOf(p.b) - velocityOf(p.a) : velocityOf(p.a) - velocityOf(p.b);
  return c;
}

}  // namespace tr
