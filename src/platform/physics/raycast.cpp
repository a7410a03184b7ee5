// SPDX-License-Identifier: MIT
// Ray casts (Bullet's test, with an exact slab test for standalone boxes) and sphere casts.
#include <cmath>

#include "platform/physics/world_impl.h"

namespace tr {

namespace {

// Whether a query sees this collider: triggers only when asked, its layer in the mask, and
// nothing of the ignored object or its body.
bool sees(const RayQuery& q, const ColliderRecord* r) {
  if (!r) return false;
  const Collider& c = *r->collider;
  if (c.isTrigger() && !q.hitTriggers) return false;
  if (!(q.layerMask & (1u << (static_cast<unsigned>(c.layer()) & 31u)))) {
    return false;
  }
  if (q.ignore) {
    if (&c.gameObject() == q.ignore) return false;
    // Its body's object can be the ignored one only when that is above it: the body is looked
    // up (a component search up the tree) only then.
    const GameObject* above = c.gameObject().parent();
    while (above && above != q.ignore) above = above->parent();
    if (!above) return true;
    Rigidbody* rb = c.attachedRigidbody();
    if (rb && &rb->gameObject() == q.ignore) return false;
  }
  return true;
}

RaycastHit hitOn(ColliderRecord& r, const btVector3& point, const btVector3& normal,
                 float distance) {
  RaycastHit hit;
  hit.collider = r.collider;
  hit.object = &r.collider->gameObject();
  hit.rigidbody = r.collider->attachedRigidbody();
  hit.point = vec(point);
  hit.normal = vec(normal);
  hit.distance = distance;
  return hit;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  const RayQuery& q;
  int childIndex = -1;
  RayCallback(const btVector3& from, const btVector3& to, const RayQuery& query)
      : ClosestRayResultCallback(from, to), q(query) {
    // The default convex ray test is coarse on large boxes (centimetres off on a road slab);
    // wheels and road checks need the exact surface.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // A standalone box gets an exact slab test here, and Bullet's own test is skipped: its convex
  // casts are centimetres off on a large box, or miss it, enough to see the terrain under a road
  // slab laid just above it.
  // What the query cannot see is not tested at all: a wheel's ray starts inside its own car, whose
  // boxes took a convex cast each only for the hit to be dropped.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyTag) {
      return !q.ignore ||
             &static_cast<const BodyRecord*>(o->getUserPointer())->rb->gameObject() != q.ignore;
    }
    if (o->getUserIndex() != kColliderTag) return true;
    if (!sees(q, colliderOf(o, -1))) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    testBox(*o);
    return false;
  }

  void testBox(const btCollisionObject& o) const {
    const btTransform& t = o.getWorldTransform();
    const btVector3 half =
        static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
    const btTransform toLocal = t.inverse();
    const btVector3 a = toLocal * m_rayFromWorld;
    const btVector3 d = toLocal * m_rayToWorld - a;
    btScalar enter = 0.f, exit = 1.f;
    int face = -1;
    btScalar side = 0.f;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < 1e-12f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      btScalar s = -1.f;
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1.f;
      }
      if (t0 > enter) {
        enter = t0;
        face = i;
        side = s;
      }
      exit = std::min(exit, t1);
      if (enter > exit) return;
    }
    // A ray that starts inside the box does not see it, as with every other shape.
    if (face < 0 || enter >= boxFraction) return;
    btVector3 n(0.f, 0.f, 0.f);
    n[face] = side;
    boxFraction = enter;
    boxObject = &o;
    boxNormal = t.getBasis() * n;
  }

  // Of Bullet's hit and the boxes', the nearer.
  void takeNearerBox() {
    if (!boxObject || boxFraction >= m_closestHitFraction) return;
    m_closestHitFraction = boxFraction;
    m_collisionObject = boxObject;
    m_hitNormalWorld = boxNormal;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, boxFraction);
    childIndex = -1;
  }
  mutable btScalar boxFraction = 1.f;
  mutable const btCollisionObject* boxObject = nullptr;
  mutable btVector3 boxNormal{0.f, 0.f, 0.f};

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btCollisionObject* o = r.m_collisionObject;
    if (o->getUserIndex() == kColliderTag) child = -1;
    if (!sees(q, colliderOf(o, child))) return m_closestHitFraction;
    childIndex = child;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const RayQuery& q;
  int childIndex = -1;
  SweepCallback(const btVector3& from, const btVector3& to, const RayQuery& query)
      : ClosestConvexResultCallback(from, to), q(query) {}

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btCollisionObject* o = r.m_hitCollisionObject;
    if (o->getUserIndex() == kColliderTag) child = -1;
    if (!sees(q, colliderOf(o, child))) return m_closestHitFraction;
    childIndex = child;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction,
                                                const RayQuery& q) const {
  float len = glm::length(direction);
  if (!math::finite(origin) || !math::finite(direction) || len < 1e-9f) return std::nullopt;
  Vec3 dir = direction / len;
  float maxDistance = std::isfinite(q.maxDistance) ? q.maxDistance : 1e5f;
  if (!(maxDistance > 0.f)) return std::nullopt;
  btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
  RayCallback cb(from, to, q);
  impl_->world.rayTest(from, to, cb);
  cb.takeNearerBox();
  if (!cb.hasHit()) return std::nullopt;
  ColliderRecord* r = colliderOf(cb.m_collisionObject, cb.childIndex);
  if (!r) return std::nullopt;
  return hitOn(*r, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   const RayQuery& q) const {
  const float len = glm::length(direction);
  if (!math::finite(origin) || !math::finite(direction) || len < 1e-9f) return std::nullopt;
  if (!std::isfinite(radius) || radius <= 0.f) return std::nullopt;
  const float maxDistance = std::isfinite(q.maxDistance) ? q.maxDistance : 1e5f;
  if (!(maxDistance > 0.f)) return std::nullopt;
  const Vec3 end = origin + direction / len * maxDistance;
  const btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), bt(origin));
  const btTransform to(btQuaternion::getIdentity(), bt(end));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), q);
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  ColliderRecord* r = colliderOf(cb.m_hitCollisionObject, cb.childIndex);
  if (!r) return std::nullopt;
  return hitOn(*r, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * maxDistance);
}

}  // namespace tr
