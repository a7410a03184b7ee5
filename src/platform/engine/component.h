#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/members.h"
#include "platform/engine/routine.h"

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

// Behaviour attached to a scene object. The engine calls the lifecycle operations; public
// members are named in describe() so the drive protocol and bindings can reach them.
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

  virtual std::string_view typeName() const = 0;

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

  virtual void describe(Members&) {}

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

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

}  // namespace tr
