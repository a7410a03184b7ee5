// SPDX-License-Identifier: MIT
#pragma once
// Inside the physics world: the records that tie colliders and bodies to Bullet's objects, and
// the world's state. Only the physics sources include this.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/physics.h"

namespace tr {

inline btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat quat(const btQuaternion& q) {
  return math::quat(q.x(), q.y(), q.z(), q.w());
}

constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Everything is added with all groups and masks; our own overlap filter decides.
constexpr int kAllGroups = -1;

// A version of the object's transform and every ancestor's: it changes when any of them moves.
std::uint64_t chainVersion(const GameObject& o);

struct ColliderRecord {
  Collider* collider = nullptr;
  BodyRecord* body = nullptr;  // the body it moves with, if any
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::shared_ptr<const MeshData> meshData;
  std::unique_ptr<btCollisionObject> object;  // standalone: static, or a trigger
  int childIndex = -1;                        // in the body's compound, for solid ones
  std::uint64_t version = ~0ull;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> solids;  // by child index
  std::vector<ColliderRecord*> triggers;
  std::uint64_t version = ~0ull;
};

// What a Bullet object stands for.
ColliderRecord* colliderOf(const btCollisionObject* o, int child);
BodyRecord* bodyOf(const btCollisionObject* o);
int layerOf(const btCollisionObject* o);
// World transform of a collider's shape: its object's, moved by `center`.
btTransform colliderWorld(const Collider& c);
btTransform bodyWorld(const Rigidbody& rb);
void applyLocks(BodyRecord& b);

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms: 4 MiB,
// every page of it written at start. The busiest level keeps under fifty of each at once, and a
// full pool takes more from the heap.
inline btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  btDefaultCollisionConfiguration config{collisionPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::array<std::uint32_t, PhysicsLayers::kCount> layerMatrix;

  struct Pair {
    ColliderRecord* a;
    ColliderRecord* b;
    bool trigger;
    auto operator<=>(const Pair& o) const {
      if (auto c = a <=> o.a; c != 0) return c;
      return b <=> o.b;
    }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct Contact {
    Vec3 point{0.f};
    Vec3 normalOnB{0.f};  // from b towards a
    float impulse = 0.f;
  };
  std::vector<Pair> touching;  // sorted, from the last step
  std::map<std::pair<ColliderRecord*, ColliderRecord*>, Contact> contacts;

  Impl() {
    // Everything meets everything but the layer only the camera's view meets.
    layerMatrix.fill(PhysicsLayers::kAll & ~(1u << PhysicsLayers::kCameraBlock));
    layerMatrix[PhysicsLayers::kCameraBlock] = 0;
    world.setGravity({0.f, -9.81f, 0.f});
    world.setForceUpdateAllAabbs(false);  // only awake objects' bounds: see addStandalone
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
  }

  bool layersMeet(int a, int b) const {
    auto bit = [](int l) { return 1u << (static_cast<unsigned>(l) & 31u); };
    return (layerMatrix[static_cast<std::size_t>(a & 31)] & bit(b)) != 0;
  }

  // Decides which pairs the broadphase keeps: never parts of one body, never two things that
  // cannot move, and only layers that meet.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    BodyRecord* b0 = bodyOf(o0);
    BodyRecord* b1 = bodyOf(o1);
    if (b0 && b0 == b1) return false;
    if (!b0 && !b1) return false;
    return layersMeet(layerOf(o0), layerOf(o1));
  }

  // Shapes (shapes.cpp).
  void buildShape(ColliderRecord& r, Vec3 scale);
  // Bodies and colliders in the world (bodies.cpp).
  void addStandalone(ColliderRecord& r);
  void removeStandalone(ColliderRecord& r);
  // (Re)builds a body from the enabled colliders below its object.
  void buildBody(BodyRecord& b);
  // The step (world.cpp).
  void followMovedObjects();
  void moveObjectsWithBodies();
  // Contact events (events.cpp).
  void dispatchContacts();
  Collision collisionFor(const Pair& p, bool forA) const;
  void deliverTrigger(ColliderRecord& self, ColliderRecord& other, int phase);
  void deliverCollision(ColliderRecord& self, const Collision& info, bool enter);
  void exitPairsOf(ColliderRecord* r);
  void collectTouching(std::vector<Pair>& out);
};

}  // namespace tr
