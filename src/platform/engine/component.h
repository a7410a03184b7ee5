// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/routine.h"
#include "platform/engine/surface.h"

namespace tr {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEvent;

enum class PointerEventKind : std::uint8_t {
  Down,
  Up,
  Enter,
  Exit,
  Click,
  BeginDrag,
  Drag,
  EndDrag
};

using PointerMask = std::uint8_t;
constexpr PointerMask pointerBit(PointerEventKind k) {
  return static_cast<PointerMask>(1u << static_cast<unsigned>(k));
}
constexpr PointerMask kAllPointerEvents = 0xff;

// Behaviour attached to a scene object. The engine calls the lifecycle operations. A component
// class derives from WithSurface<Self> (below), which serves its one surface table (surface.h)
// to the drive protocol, delayed calls and bindings.
//
// Order: awake (once, when the object is first active), onEnable, start (once, before the first
// update), then per fixed step fixedUpdate, per frame update and lateUpdate; onDisable when the
// component or its object stops being active; onDestroy once, if it was awoken.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const SurfaceTable& surface() const = 0;
  std::string_view typeName() const { return surface().typeName(); }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Pointer events reach a component only for the kinds its mask names.
  virtual PointerMask pointerEvents() const { return 0; }
  virtual void onPointerEvent(PointerEventKind, const PointerEvent&) {}

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls of an operation the class's table lists, by member pointer or by its name.
  template <class C>
  void invoke(void (C::*op)(), double delay) {
    invoke(surfaceOf<C>().nameOf(op), delay);
  }
  template <class C>
  void invokeRepeating(void (C::*op)(), double delay, double rate) {
    invokeRepeating(surfaceOf<C>().nameOf(op), delay, rate);
  }
  template <class C>
  void cancelInvoke(void (C::*op)()) {
    cancelInvoke(surfaceOf<C>().nameOf(op));
  }
  template <class C>
  bool isInvoking(void (C::*op)()) const {
    return isInvoking(surfaceOf<C>().nameOf(op));
  }
  void invoke(std::string_view op, double delay);
  void invokeRepeating(std::string_view op, double delay, double rate);
  void cancelInvoke(std::string_view op);
  void cancelInvoke();
  bool isInvoking(std::string_view op) const;

 private:
  friend class GameObject;
  friend class Engine;
  void refreshLive();
  void runStart();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
};

// The base of a component class: Self names its type in `kType` and its members in a static
// describe(auto&); Base is Component or a component base class (Graphic, say).
template <class Self, class Base = Component>
class WithSurface : public Base {
 public:
  using Base::Base;
  const SurfaceTable& surface() const override { return surfaceOf<Self>(); }
};

}  // namespace tr
