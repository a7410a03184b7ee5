// SPDX-License-Identifier: MIT
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace tr {

// Keeps the scene tree and its active states consistent while objects are switched, re-parented,
// given components and torn down. Each object caches whether it is active in the hierarchy; a
// change is worked out from the parent's cached value and carried down to components and children.
// Changes to tags, activity, components or tree position are reported through liveSetChanged, so
// the engine gathers its live list again. Parents and scenes own objects through shared pointers
// in their lists, and references to objects and components are weak ones taken from that
// ownership.
ObjectRef::ObjectRef(GameObject* object) {
  if (object) {
    weak_ = object->weak_from_this();
    raw_ = object;
  }
}

GameObject* AnyComponentRef::object() const {
  Component* c = component();
  return c ? &c->gameObject() : nullptr;
}

void AnyComponentRef::assign(Component* c) {
  if (!c) {
    reset();
    return;
  }
  // The component must already be attached: the shared pointer is looked up in its object's list,
  // and one not found there gives an empty weak reference.
  weak_ = c->gameObject().weakComponent(c);
  raw_ = c;
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
  return scene_->engine();
}
bool GameObject::sceneLive() const {
  return scene_->live();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  engine().liveSetChanged();  // what is found by tag (the main camera) may change
}

// Under an inactive parent only the object's own flag changes; the effective state stays off until
// the parent comes on and refreshes its children.
void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshHierarchy();
}

void GameObject::refreshHierarchy() {
  const bool want = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Children depend on this value alone, so when it stands the whole subtree can be left as it is.
  if (want == activeInHierarchy_) return;
  // Set before the loops, because the children read it through parent_.
  activeInHierarchy_ = want;
  engine().liveSetChanged();
  if (want) {
    // Parents first, so a child's onEnable sees its parent ready.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refreshLive();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy();
  } else {
    // Switching off runs in the reverse order, so children go while their parent's components are
    // still enabled.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy();
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      c.refreshLive();
      // Routines end when their object stops being active.
      if (sceneLive()) engine().routines().stopAll(&c);
    }
  }
}

void GameObject::enterLive() {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refreshLive();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->enterLive();
}

void GameObject::attach(std::shared_ptr<Component> c) {
  // The owner is set before refreshLive, which may run component code that needs its object. The
  // raw pointer is taken first because the move leaves c empty.
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine().liveSetChanged();  // even when it does not come alive, it is on a live object
  raw->refreshLive();
}

Component* GameObject::findComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (!c->destroyed_ && c->typeName() == typeName) return c.get();
  }
  return nullptr;
}

std::weak_ptr<Component> GameObject::weakComponent(const Component* c) const {
  for (const auto& p : components_) {
    if (p.get() == c) return p;
  }
  return {};
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t GameObject::siblingIndex() const {
  // An object at the top has no parent list, so its place is counted among the scene's roots.
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

// Takes one name per turn: "A/B" looks for A, then for B below it. An empty path gives this
// object. With siblings of the same name the first is followed, and the search does not go back to
// try the next.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& ch : at->children_) {
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose has to be read while the old parent still applies. Only position and rotation
  // are put back below; scale is not.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  // Leaving the old list drops the owner's shared pointer; without this one the object could be
  // deleted in the middle of its own move.
  std::shared_ptr<GameObject> self = shared_from_this();
  engine().liveSetChanged();  // the scene order changes
  if (parent_) {
    std::erase_if(parent_->children_, [this](const auto& c) { return c.get() == this; });
  } else {
    scene_->releaseRoot(this);
  }
  parent_ = parent;
  transform_.forgetWorld();
  if (parent) {
    // The scene changes only now, since releaseRoot above had to reach the old one. The whole
    // subtree goes along.
    if (&parent->scene() != scene_) moveToScene(parent->scene());
    parent->children_.push_back(self);
  } else {
    scene_->adoptRoot(self, scene_->roots_.size());
  }
  engine().liveSetChanged();  // now that it stands in its new place
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  // Comes last, so components switched on or off by the new parent's state see the final place and
  // pose.
  refreshHierarchy();
}

void GameObject::moveToScene(Scene& scene) {
  scene_ = &scene;
  for (auto& ch : children_) ch->moveToScene(scene);
}

void GameObject::destroyTree() {
  // Counts down without wrapping the unsigned index: three children are visited as 2, 1, 0, and
  // none at all ends the loop at once.
  for (std::size_t i = children_.size(); i-- > 0;) children_[i]->destroyTree();
  Engine& e = engine();
  for (std::size_t i = components_.size(); i-- > 0;) {
    e.destroyComponentNow(*components_[i]);
  }
}

}  // namespace tr
