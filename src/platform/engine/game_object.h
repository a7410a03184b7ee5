// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/pointer_view.h"
#include "platform/engine/transform.h"

namespace tr {

class Engine;
class Scene;

// A node of a scene: name, tag, layer, active flag, ordered children, a transform and
// components. Created through Scene::createObject or Engine::createObject; owned by its parent
// (or, at the top, by its scene).
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Re-parents under `parent` (nullptr: to the top of this object's scene).
  void setParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  PointerView<GameObject> children() const { return PointerView<GameObject>(children_); }
  std::size_t siblingIndex() const;
  // A direct child by name, or a path "A/B/C" below this object; inactive ones included.
  GameObject* findChild(std::string_view path) const;
  // Full path from the top of the scene, "Root/Child".
  std::string path() const;

  // The component is built from `args` before it is enabled, so that one that registers itself
  // on enabling (a collider or body with the physics world) does so complete.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // For a component with a definition struct: addComponent<Collider>({.shape = ..., ...}).
  template <class T>
  requires requires { typename T::Def; }
  T& addComponent(typename T::Def def) { return addComponent<T, typename T::Def>(std::move(def)); }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_) {
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    return out;
  }
  Component* findComponent(std::string_view typeName) const;
  PointerView<Component> components() const { return PointerView<Component>(components_); }
  std::weak_ptr<Component> weakComponent(const Component* c) const;

  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  bool sceneLive() const;
  bool destroyPending() const { return destroyPending_; }
  std::uint64_t transformVersion() const { return transformVersion_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;

  void attach(std::shared_ptr<Component> c);
  void transformChanged() { ++transformVersion_; }
  // Recomputes activeInHierarchy below here and tells components that changed.
  void refreshHierarchy();
  void enterLive();  // scene activation: awake and enable, parents first
  void moveToScene(Scene& scene);
  void destroyTree();  // children first: onDisable, onDestroy, routines ended

  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  std::uint64_t transformVersion_ = 0;
  Transform transform_;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// Switches the referenced object on or off; nothing when the reference is empty.
inline void setActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.get()) o->setActive(active);
}
// Whether the referenced object is there and active in its hierarchy.
inline bool activeInHierarchy(const ObjectRef& ref) {
  const GameObject* o = ref.get();
  return o && o->activeInHierarchy();
}

template <class T>
bool Ref<T>::assignFrom(GameObject* object) {
  T* c = object ? object->getComponent<T>() : nullptr;
  assign(c);
  return c != nullptr;
}

}  // namespace tr
