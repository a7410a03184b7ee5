// SPDX-License-Identifier: MIT
#pragma once
// Rigid bodies, colliders, triggers, contacts, ray casts and physics layers, on a fixed step of
// game time. Components register themselves with the engine's physics world while enabled.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math.h"

namespace tr {

class PhysicsWorld;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;

// Named physics layers, 0 to 31. "Default" is 0; "WrongPath" is one of the game's.
class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  static constexpr std::uint32_t kAll = 0xffffffffu;
  // "CameraBlock": what stops the chase camera's view and nothing else (trees a car passes). No
  // body or trigger meets it, and a cast sees it only when its mask names the layer.
  static constexpr int kCameraBlock = 11;
  static constexpr std::uint32_t kQueryDefault = kAll & ~(1u << kCameraBlock);
  static int byName(std::string_view name);  // -1 when unknown
  static std::string_view name(int layer);
  static std::uint32_t mask(std::initializer_list<std::string_view> names);
};

struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle
};

// What a collider is made of, in its object's local units (before scale).
struct BoxShape {
  Vec3 size{1.f};
};
struct SphereShape {
  float radius = 0.5f;
};
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.f;  // end to end
  int axis = 1;        // 0 x, 1 y, 2 z
};
struct ConvexHullShape {
  std::vector<Vec3> points;
};
struct TriangleMeshShape {  // static colliders only
  std::shared_ptr<const MeshData> mesh;
};
using ShapeDesc =
    std::variant<BoxShape, SphereShape, CapsuleShape, ConvexHullShape, TriangleMeshShape>;

// What a collider is when it joins the world: its shape, where it sits on its object, and whether
// it only reports overlaps. Set the object's layer, place and scale before adding it.
struct ColliderDef {
  ShapeDesc shape = BoxShape{};
  Vec3 center{0.f};
  bool isTrigger = false;
  int layer = -1;  // a physics layer of its own; -1 takes its object's
};

class Collider : public WithSurface<Collider> {
 public:
  static constexpr const char* kType = "Collider";
  using Def = ColliderDef;

  Collider() = default;
  explicit Collider(ColliderDef def) : def_(std::move(def)) {}

  const ColliderDef& def() const { return def_; }
  const ShapeDesc& shape() const { return def_.shape; }
  Vec3 center() const { return def_.center; }
  bool isTrigger() const { return def_.isTrigger; }
  // The layer it meets others and is seen by casts on: its own, or its object's.
  int layer() const;
  // These take effect at once: a collider in the world joins it again.
  void setTrigger(bool trigger);
  void setCenter(Vec3 center);

  // The body this collider belongs to: on its object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;
  // Joins the world again, with its object's scale as it is now.
  void rebuild();

  void onEnable() override;
  void onDisable() override;
  static void describe(auto& s) {
    s.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    s.property("center", &Collider::center, &Collider::setCenter);
    s.op("rebuild", &Collider::rebuild);
  }

 private:
  friend class PhysicsWorld;
  ColliderDef def_;
  ColliderRecord* record_ = nullptr;
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

struct AxisLocks {
  bool positionX = false, positionY = false, positionZ = false;
  bool rotationX = false, rotationY = false, rotationZ = false;
  bool operator==(const AxisLocks&) const = default;
};

// What a body is when it joins the world. Its colliders are those on its object and below it;
// one added later joins the body then.
struct BodyDef {
  float mass = 1.f;
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  Vec3 centerOfMass{0.f};  // local offset of the centre of mass
  float friction = 0.6f;
  float restitution = 0.f;
  bool isKinematic = false;
  AxisLocks constraints{};
};

class Rigidbody : public WithSurface<Rigidbody> {
 public:
  static constexpr const char* kType = "Rigidbody";
  using Def = BodyDef;

  Rigidbody() = default;
  explicit Rigidbody(const BodyDef& def) : def_(def) {}

  // As it stands: the definition it joined with, and the kind and locks set since.
  const BodyDef& def() const { return def_; }
  float mass() const { return def_.mass; }
  // A new mass builds the body again (at rest, where its object is).
  void setMass(float mass);
  Vec3 centerOfMass() const { return def_.centerOfMass; }
  // A new centre of mass builds the body again too.
  void setCenterOfMass(Vec3 local);

  bool isKinematic() const { return def_.isKinematic; }
  void setKinematic(bool kinematic);
  AxisLocks constraints() const { return def_.constraints; }
  void setConstraints(AxisLocks locks);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  Vec3 pointVelocity(Vec3 worldPoint) const;
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Moves the body and its object at once, with no velocity left.
  void teleport(Vec3 position, Quat rotation);
  // Builds the body again from its definition and the colliders below it (at rest).
  void rebuild();

  void onEnable() override;
  void onDisable() override;
  static void describe(auto& s) {
    s.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    s.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
    s.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  }

 private:
  friend class PhysicsWorld;
  BodyDef def_;
  BodyRecord* record_ = nullptr;
};

struct RaycastHit {
  GameObject* object = nullptr;  // the collider's object
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
  const std::string& tag() const;
};

struct RayQuery {
  float maxDistance = std::numeric_limits<float>::infinity();
  std::uint32_t layerMask = PhysicsLayers::kQueryDefault;
  bool hitTriggers = false;
  const GameObject* ignore = nullptr;  // this object's colliders and its body's are skipped
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f};  // pointing towards the receiver
  Vec3 relativeVelocity{0.f};
  float impulse = 0.f;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void setGravity(Vec3 g);
  Vec3 gravity() const;
  // Whether objects on these two layers touch at all (both ways).
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, const RayQuery& q = {}) const;
  // The first solid a sphere of `radius` meets on its way from `origin` along `direction`, with
  // the same filters; the hit's distance is how far the sphere's centre got, its point where
  // the two touch.
  std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                       const RayQuery& q = {}) const;

  // One step: bodies follow their moved objects, the world steps, objects follow their bodies,
  // then trigger and collision callbacks.
  void step(float dt);
  std::uint64_t steps() const { return steps_; }
  // Bullet's own step on this world, without our synchronisation or callbacks: the yardstick
  // the benchmark measures our step against.
  void bareSimulationStep(float dt);
  std::size_t bodyCount() const;
  std::size_t colliderCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& rb);
  void remove(Rigidbody& rb);
  std::unique_ptr<Impl> impl_;
  std::uint64_t steps_ = 0;
};

}  // namespace tr
