#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace tr {

namespace {

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Quat quat(const btQuaternion& q) {
  return math::quat(q.x(), q.y(), q.z(), q.w());
}

constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Everything is added with all groups and masks; our own overlap filter decides.
constexpr int kAllGroups = -1;

std::uint64_t chainVersion(const GameObject& o) {
  std::uint64_t v = 0;
  for (const GameObject* p = &o; p; p = p->parent()) v += p->transformVersion() * 2654435761u + 1;
  return v;
}

}  // namespace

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

namespace {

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
    return static_cast<ColliderRecord*>(o->getUserPointer())->collider->gameObject().layer();
  }
  if (o->getUserIndex() == kBodyTag) {
    return static_cast<BodyRecord*>(o->getUserPointer())->rb->gameObject().layer();
  }
  return 0;
}

// World transform of a collider's shape: its object's, moved by `center`.
btTransform colliderWorld(const Collider& c) {
  const Transform& t = c.gameObject().transform();
  Vec3 p = t.transformPoint(c.center);
  btTransform x;
  x.setOrigin(bt(p));
  x.setRotation(bt(t.rotation()));
  return x;
}

btTransform bodyWorld(const Rigidbody& rb) {
  const Transform& t = rb.gameObject().transform();
  btTransform x;
  x.setRotation(bt(t.rotation()));
  x.setOrigin(bt(t.position() + t.rotation() * rb.centerOfMass));
  return x;
}

void applyLocks(BodyRecord& b) {
  const AxisLocks& l = b.rb->constraints();
  b.body->setLinearFactor(
      {l.positionX ? 0.f : 1.f, l.positionY ? 0.f : 1.f, l.positionZ ? 0.f : 1.f});
  b.body->setAngularFactor(
      {l.rotationX ? 0.f : 1.f, l.rotationY ? 0.f : 1.f, l.rotationZ ? 0.f : 1.f});
  btVector3 v = b.body->getLinearVelocity();
  b.body->setLinearVelocity(
      {l.positionX ? 0.f : v.x(), l.positionY ? 0.f : v.y(), l.positionZ ? 0.f : v.z()});
  btVector3 w = b.body->getAngularVelocity();
  b.body->setAngularVelocity(
      {l.rotationX ? 0.f : w.x(), l.rotationY ? 0.f : w.y(), l.rotationZ ? 0.f : w.z()});
}

}  // namespace

const std::string& RaycastHit::tag() const {
  static const std::string none;
  return object ? object->tag() : none;
}

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Rigidbody*> pendingBodies;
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
    layerMatrix.fill(PhysicsLayers::kAll);
    world.setGravity({0.f, -9.81f, 0.f});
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

  void buildShape(ColliderRecord& r, Vec3 scale) {
    r.shape.reset();
    r.mesh.reset();
    r.meshData.reset();
    const Vec3 s = glm::abs(scale);
    std::visit(
        [&](const auto& d) {
          using T = std::decay_t<decltype(d)>;
          if constexpr (std::is_same_v<T, BoxShape>) {
            r.shape = std::make_unique<btBoxShape>(bt(glm::max(d.size * s * 0.5f, Vec3(1e-3f))));
          } else if constexpr (std::is_same_v<T, SphereShape>) {
            float k = std::max({s.x, s.y, s.z});
            r.shape = std::make_unique<btSphereShape>(std::max(d.radius * k, 1e-3f));
          } else if constexpr (std::is_same_v<T, CapsuleShape>) {
            int axis = std::clamp(d.axis, 0, 2);
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float radius = std::max(d.radius * across, 1e-3f);
            float cyl = std::max(d.height * along - 2.f * radius, 0.f);
            if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cyl);
            if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, cyl);
            if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cyl);
          } else if constexpr (std::is_same_v<T, ConvexHullShape>) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (Vec3 p : d.points) hull->addPoint(bt(p * scale), false);
            hull->recalcLocalAabb();
            r.shape = std::move(hull);
          } else {
            if (!d.mesh || d.mesh->indices.size() < 3) {
              r.shape = std::make_unique<btEmptyShape>();
              return;
            }
            r.meshData = d.mesh;
            auto array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(d.mesh->indices.size() / 3),
                reinterpret_cast<int*>(const_cast<std::uint32_t*>(d.mesh->indices.data())),
                static_cast<int>(3 * sizeof(std::uint32_t)),
                static_cast<int>(d.mesh->vertices.size()),
                const_cast<btScalar*>(&d.mesh->vertices[0].x), static_cast<int>(sizeof(Vec3)));
            auto tri = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            tri->setLocalScaling(bt(scale));
            r.mesh = std::move(array);
            r.shape = std::move(tri);
          }
        },
        r.collider->shape);
  }

  void addStandalone(ColliderRecord& r) {
    const Collider& c = *r.collider;
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(colliderWorld(c));
    r.object->setUserIndex(kColliderTag);
    r.object->setUserPointer(&r);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    // Triggers stay awake, or a pair where both sides sleep would read as an exit.
    if (c.isTrigger || r.body) r.object->setActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(r.object.get(), kAllGroups, kAllGroups);
    r.version = chainVersion(c.gameObject());
  }

  void removeStandalone(ColliderRecord& r) {
    if (!r.object) return;
    world.removeCollisionObject(r.object.get());
    r.object.reset();
  }

  // (Re)builds a body from the enabled colliders below its object.
  void buildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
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
    const Vec3 bodyPos = bt0.position() + bodyRot * rb.centerOfMass;
    for (auto& rec : colliders) {
      ColliderRecord& r = *rec;
      if (r.collider->attachedRigidbody() != &rb) continue;
      r.body = &b;
      if (r.collider->isTrigger) {
        b.triggers.push_back(&r);
        continue;
      }
      removeStandalone(r);
      const Transform& ct = r.collider->gameObject().transform();
      Vec3 worldCentre = ct.transformPoint(r.collider->center);
      btTransform local;
      local.setOrigin(bt(glm::inverse(bodyRot) * (worldCentre - bodyPos)));
      local.setRotation(bt(glm::inverse(bodyRot) * ct.rotation()));
      r.childIndex = b.compound->getNumChildShapes();
      b.compound->addChildShape(local, r.shape.get());
      b.solids.push_back(&r);
    }
    for (ColliderRecord* t : b.triggers) {
      if (!t->object) addStandalone(*t);
      t->object->setActivationState(DISABLE_DEACTIVATION);
    }
    const bool kinematic = rb.isKinematic();
    const float mass = kinematic ? 0.f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.f && b.compound->getNumChildShapes() > 0) {
      b.compound->calculateLocalInertia(mass, inertia);
    } else if (mass > 0.f) {
      inertia = btVector3(mass, mass, mass) * 0.4f;  // a point mass needs some inertia
    }
    b.motion = std::make_unique<btDefaultMotionState>(bodyWorld(rb));
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), b.compound.get(), inertia);
    info.m_friction = rb.friction;
    info.m_restitution = rb.restitution;
    info.m_linearDamping = std::clamp(rb.drag * 0.02f, 0.f, 1.f);
    info.m_angularDamping = std::clamp(rb.angularDrag * 0.02f, 0.f, 1.f);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
    if (kinematic) {
      b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    b.body->setActivationState(DISABLE_DEACTIVATION);
    applyLocks(b);
    world.addRigidBody(b.body.get(), kAllGroups, kAllGroups);
    if (!rb.useGravity) b.body->setGravity({0, 0, 0});
    b.version = rb.gameObject().transformVersion();
  }

  BodyRecord* recordFor(Rigidbody* rb) {
    for (auto& b : bodies) {
      if (b->rb == rb) return b.get();
    }
    return nullptr;
  }

  void deliverTrigger(ColliderRecord& self, ColliderRecord& other, int phase);
  void deliverCollision(ColliderRecord& self, const Collision& info, bool enter);
  void exitPairsOf(ColliderRecord* r);
  void collectTouching(std::vector<Pair>& out);
};

namespace {

// The components that hear of a contact: those of the collider's object, and of its body's
// object when that is another one. Only live components hear.
std::vector<Component*> listeners(Collider& c) {
  std::vector<Component*> out;
  auto addFrom = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
      if (comp->isActiveAndEnabled()) out.push_back(comp.get());
    }
  };
  addFrom(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) {
    addFrom(rb->gameObject());
  }
  return out;
}

}  // namespace

void PhysicsWorld::Impl::deliverTrigger(ColliderRecord& self, ColliderRecord& other, int phase) {
  for (Component* c : listeners(*self.collider)) {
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

void PhysicsWorld::Impl::exitPairsOf(ColliderRecord* r) {
  std::vector<Pair> gone;
  std::erase_if(touching, [&](const Pair& p) {
    bool hit = p.a == r || p.b == r;
    if (hit) gone.push_back(p);
    return hit;
  });
  for (const Pair& p : gone) {
    contacts.erase({p.a, p.b});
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
      if (pt.getDistance() > 0.f) continue;
      ColliderRecord* a = colliderOf(o0, pt.m_index0);
      ColliderRecord* b = colliderOf(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->collider->isTrigger || b->collider->isTrigger;
      if (!trigger) {
        // Solid contacts count only when something in them moves freely.
        auto dynamic = [](ColliderRecord* r) { return r->body && !r->body->rb->isKinematic(); };
        if (!dynamic(a) && !dynamic(b)) continue;
      }
      Vec3 normal = vec(pt.m_normalWorldOnB);
      if (b < a) {
        std::swap(a, b);
        normal = -normal;
      }
      Contact& c = contacts[{a, b}];
      if (c.impulse == 0.f && c.point == Vec3(0.f)) {
        c.point = vec(pt.getPositionWorldOnB());
        c.normalOnB = normal;
      }
      c.impulse += pt.getAppliedImpulse();
      out.push_back({a, b, trigger});
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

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
  for (auto& b : impl_->bodies) {
    if (b->body && b->rb->useGravity) b->body->setGravity(bt(g));
  }
}
Vec3 PhysicsWorld::gravity() const {
  return vec(impl_->world.getGravity());
}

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

void PhysicsWorld::attach(Collider& c) {
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  c.record_ = rec.get();
  impl_->buildShape(*rec, c.gameObject().transform().lossyScale());
  ColliderRecord* raw = rec.get();
  impl_->colliders.push_back(std::move(rec));
  Rigidbody* rb = c.attachedRigidbody();
  BodyRecord* body = rb ? impl_->recordFor(rb) : nullptr;
  if (body) {
    impl_->buildBody(*body);
  } else {
    impl_->addStandalone(*raw);
  }
}

// Colliders and bodies join the world at the next step or query, so that the fields a builder or
// a component sets right after adding them are the ones the world uses.
void PhysicsWorld::add(Collider& c) {
  impl_->pendingColliders.push_back(&c);
}
void PhysicsWorld::add(Rigidbody& rb) {
  impl_->pendingBodies.push_back(&rb);
}

void PhysicsWorld::flushPending() const {
  Impl& w = *impl_;
  while (!w.pendingBodies.empty() || !w.pendingColliders.empty()) {
    auto bodies = std::move(w.pendingBodies);
    auto colliders = std::move(w.pendingColliders);
    w.pendingBodies.clear();
    w.pendingColliders.clear();
    auto* self = const_cast<PhysicsWorld*>(this);
    for (Rigidbody* rb : bodies) self->attach(*rb);
    for (Collider* c : colliders) self->attach(*c);
  }
}

void PhysicsWorld::remove(Collider& c) {
  std::erase(impl_->pendingColliders, &c);
  ColliderRecord* r = c.record_;
  if (!r) return;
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
  if (body && body->rb->record_ && !body->body) impl_->buildBody(*body);
}

void PhysicsWorld::attach(Rigidbody& rb) {
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rb.record_ = rec.get();
  BodyRecord* raw = rec.get();
  impl_->bodies.push_back(std::move(rec));
  impl_->buildBody(*raw);
}

void PhysicsWorld::remove(Rigidbody& rb) {
  std::erase(impl_->pendingBodies, &rb);
  BodyRecord* b = rb.record_;
  if (!b) return;
  if (b->body) impl_->world.removeRigidBody(b->body.get());
  b->body.reset();
  // Its colliders stay, standing still where they are.
  std::vector<ColliderRecord*> members = b->solids;
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderRecord* c : members) {
    impl_->exitPairsOf(c);
    c->body = nullptr;
    c->childIndex = -1;
    impl_->removeStandalone(*c);
  }
  rb.record_ = nullptr;
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
  for (ColliderRecord* c : members) impl_->addStandalone(*c);
}

void PhysicsWorld::step(float dt) {
  flushPending();
  Impl& w = *impl_;
  // Objects moved by the game carry their bodies and colliders with them.
  for (auto& b : w.bodies) {
    if (!b->body) continue;
    GameObject& o = b->rb->gameObject();
    if (o.transformVersion() == b->version) continue;
    btTransform t = bodyWorld(*b->rb);
    if (b->rb->isKinematic()) {
      b->motion->setWorldTransform(t);
    } else {
      b->body->setWorldTransform(t);
      b->body->setInterpolationWorldTransform(t);
      b->motion->setWorldTransform(t);
    }
    b->version = o.transformVersion();
  }
  for (auto& c : w.colliders) {
    if (!c->object) continue;
    std::uint64_t v = chainVersion(c->collider->gameObject());
    if (v == c->version && !c->body) continue;
    c->object->setWorldTransform(colliderWorld(*c->collider));
    c->version = v;
  }

  w.world.stepSimulation(dt, 0);
  ++steps_;

  for (auto& b : w.bodies) {
    if (!b->body || b->rb->isKinematic()) continue;
    const btTransform& t = b->body->getWorldTransform();
    Transform& tr = b->rb->gameObject().transform();
    Quat q = quat(t.getRotation());
    tr.setRotation(q);
    tr.setPosition(vec(t.getOrigin()) - q * b->rb->centerOfMass);
    b->version = b->rb->gameObject().transformVersion();
  }

  // Enter, stay and exit from the difference between this step's touching pairs and the last.
  std::vector<Impl::Pair> now;
  w.collectTouching(now);
  std::vector<Impl::Pair> before = std::move(w.touching);
  w.touching = now;
  std::vector<Impl::Pair> entered, stayed, left;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(entered));
  std::set_intersection(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(stayed));
  std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                      std::back_inserter(left));

  auto collision = [&](const Impl::Pair& p, bool forA) {
    Collision c;
    ColliderRecord* other = forA ? p.b : p.a;
    c.collider = other->collider;
    c.gameObject = &other->collider->gameObject();
    c.rigidbody = other->collider->attachedRigidbody();
    auto it = w.contacts.find({p.a, p.b});
    if (it != w.contacts.end()) {
      c.point = it->second.point;
      c.normal = forA ? it->second.normalOnB : -it->second.normalOnB;
      c.impulse = it->second.impulse;
    }
    auto velocityOf = [](ColliderRecord* r) {
      return r->body && r->body->body ? vec(r->body->body->getLinearVelocity()) : Vec3(0.f);
    };
    c.relativeVelocity =
        forA ? velocityOf(p.b) - velocityOf(p.a) : velocityOf(p.a) - velocityOf(p.b);
    return c;
  };
  // A callback may remove colliders: deliver only to pairs whose records still stand.
  auto alive = [&](const Impl::Pair& p) {
    return std::binary_search(w.touching.begin(), w.touching.end(), p);
  };
  for (const auto& p : left) {
    if (!p.trigger) continue;
    w.deliverTrigger(*p.a, *p.b, 2);
    w.deliverTrigger(*p.b, *p.a, 2);
  }
  for (const auto& p : entered) {
    if (!alive(p)) continue;
    if (p.trigger) {
      w.deliverTrigger(*p.a, *p.b, 0);
      if (alive(p)) w.deliverTrigger(*p.b, *p.a, 0);
    } else {
      w.deliverCollision(*p.a, collision(p, true), true);
      if (alive(p)) w.deliverCollision(*p.b, collision(p, false), true);
    }
  }
  for (const auto& p : stayed) {
    if (!alive(p)) continue;
    if (p.trigger) {
      w.deliverTrigger(*p.a, *p.b, 1);
      if (alive(p)) w.deliverTrigger(*p.b, *p.a, 1);
    } else {
      w.deliverCollision(*p.a, collision(p, true), false);
      if (alive(p)) w.deliverCollision(*p.b, collision(p, false), false);
    }
  }
}

void PhysicsWorld::bareSimulationStep(float dt) {
  flushPending();
  impl_->world.stepSimulation(dt, 0);
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  const RayQuery& q;
  int childIndex = -1;
  RayCallback(const btVector3& from, const btVector3& to, const RayQuery& query)
      : ClosestRayResultCallback(from, to), q(query) {
    // The default convex ray test is coarse on large boxes (centimetres off on a road slab);
    // wheels and road checks need the exact surface.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool accept(ColliderRecord* r) const {
    if (!r) return false;
    Collider& c = *r->collider;
    if (c.isTrigger && !q.hitTriggers) return false;
    if (!(q.layerMask & (1u << (static_cast<unsigned>(c.gameObject().layer()) & 31u)))) {
      return false;
    }
    if (q.ignore) {
      if (&c.gameObject() == q.ignore) return false;
      Rigidbody* rb = c.attachedRigidbody();
      if (rb && &rb->gameObject() == q.ignore) return false;
    }
    return true;
  }

  // A standalone box gets an exact slab test here, and Bullet's own test is skipped: its convex
  // casts are centimetres off on a large box, or miss it, enough to see the terrain under a road
  // slab laid just above it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() != kColliderTag ||
        o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
      return true;
    }
    testBox(*o);
    return false;
  }

  void testBox(const btCollisionObject& o) const {
    if (!accept(colliderOf(&o, -1))) return;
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
    if (!accept(colliderOf(o, child))) return m_closestHitFraction;
    childIndex = child;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction,
                                                const RayQuery& q) const {
  flushPending();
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
  RaycastHit hit;
  hit.collider = r->collider;
  hit.object = &r->collider->gameObject();
  hit.rigidbody = r->collider->attachedRigidbody();
  hit.point = vec(cb.m_hitPointWorld);
  hit.normal = vec(cb.m_hitNormalWorld);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return hit;
}

// --- components -------------------------------------------------------------------------------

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
  record_->version = gameObject().transformVersion();
}

}  // namespace tr
