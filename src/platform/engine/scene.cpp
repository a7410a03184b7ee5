// SPDX-License-Identifier: MIT
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace tr {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  engine_->liveSetChanged();
  if (parent) {
    if (&parent->scene() != this) ref.scene_ = &parent->scene();
    ref.parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  ref.activeInHierarchy_ = ref.activeSelf_ && (!parent || parent->activeInHierarchy());
  engine_->liveSetChanged();  // now that it is in the tree
  return ref;
}

void Scene::activate() {
  if (live_) return;
  live_ = true;
  engine_->liveSetChanged();
  // A copy: an object may leave for the surviving scene as it wakes (the application
  // delegate does), and the ones after it must still come alive.
  const auto roots = roots_;
  for (const auto& r : roots) r->enterLive();
}

void Scene::destroyAll() {
  engine_->liveSetChanged();
  for (std::size_t i = roots_.size(); i-- > 0;) roots_[i]->destroyTree();
  roots_.clear();
  live_ = false;
  engine_->liveSetChanged();  // nothing kept may name what went
}

void Scene::adoptRoot(std::shared_ptr<GameObject> object, std::size_t index) {
  engine_->liveSetChanged();
  object->scene_ = this;
  for (auto& ch : object->children_) ch->moveToScene(*this);
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())),
                std::move(object));
  engine_->liveSetChanged();
}

std::shared_ptr<GameObject> Scene::releaseRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [object](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  // Takes ownership out before the erase, so the object outlives its slot.
  auto out = std::move(*it);
  roots_.erase(it);
  engine_->liveSetChanged();
  return out;
}

}  // namespace tr
