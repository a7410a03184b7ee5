// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/pointer_view.h"

namespace tr {

class Engine;
class GameObject;

// The objects of one loaded (or loading) scene. A scene's objects come to life together when it
// is activated; until then they get no lifecycle calls and finds do not see them.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool live() const { return live_; }
  Engine& engine() const { return *engine_; }

  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  PointerView<GameObject> roots() const { return PointerView<GameObject>(roots_); }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Engine;

  void activate();
  void destroyAll();
  void adoptRoot(std::shared_ptr<GameObject> object, std::size_t index);
  std::shared_ptr<GameObject> releaseRoot(GameObject* object);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace tr
