// SPDX-License-Identifier: MIT
#pragma once
// Weak references to scene objects and components. A reference reads as absent (nullptr) once
// what it names has been destroyed, never dangles, and never keeps anything alive.
#include <memory>

namespace tr {

class GameObject;
class Component;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(GameObject* object);  // NOLINT: a raw object converts implicitly, as in scene wiring
  ObjectRef(GameObject& object) : ObjectRef(&object) {}

  GameObject* get() const { return weak_.expired() ? nullptr : raw_; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return get() == other.get(); }
  bool operator==(const GameObject* other) const { return get() == other; }

 private:
  std::weak_ptr<GameObject> weak_;
  GameObject* raw_ = nullptr;
};

// Untyped part of a component reference, so that reflection can read and write any of them.
class AnyComponentRef {
 public:
  virtual ~AnyComponentRef() = default;
  Component* component() const { return weak_.expired() ? nullptr : raw_; }
  GameObject* object() const;
  // Points the reference at the first component of the right type on `object`; false when none.
  virtual bool assignFrom(GameObject* object) = 0;
  void reset() {
    weak_.reset();
    raw_ = nullptr;
  }

 protected:
  void assign(Component* c);
  std::weak_ptr<Component> weak_;
  Component* raw_ = nullptr;
};

template <class T>
class Ref final : public AnyComponentRef {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* c) { assign(c); }  // NOLINT
  Ref(T& c) { assign(&c); }
  Ref(const Ref& o) { assign(o.component()); }
  Ref& operator=(const Ref& o) {
    assign(o.component());
    return *this;
  }

  T* get() const { return static_cast<T*>(component()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool assignFrom(GameObject* object) override;
};

}  // namespace tr
