// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Engine;
class GameObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
  std::string name;
  int buildIndex;
  SceneBuilder build;
};

// The scenes the game can load, by name and build index (the order they were added in).
class SceneCatalogue {
 public:
  int add(std::string name, SceneBuilder build);
  const SceneEntry* find(std::string_view name) const;
  const SceneEntry* find(int buildIndex) const;
  const std::vector<SceneEntry>& entries() const { return entries_; }

 private:
  std::vector<SceneEntry> entries_;
};

enum class LoadMode { Single, Additive };

// Shared by the requester and the scene manager. Loads stop at progress 0.9 while
// allowSceneActivation is false, like a loading screen holding the new scene back.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.f;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // From game code (inside a frame, or a dispatch scope) the load happens at the end of the
  // frame or scope, so the caller's own scene is never torn down under it; from the app outside
  // both it happens at once. False (and a log line) when unknown.
  bool loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  bool loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  // Builds at the end of this frame (or the next, outside a frame), activates when allowed.
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                 LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);

  // Moves the object's top-level ancestor into the scene that survives every load.
  void dontDestroyOnLoad(GameObject& object);

  Scene* activeScene() const;
  std::string activeSceneName() const;
  int activeSceneBuildIndex() const;
  bool setActiveScene(std::string_view name);
  Scene* sceneByName(std::string_view name) const;
  // Loaded scenes in load order, without the surviving scene.
  std::vector<Scene*> loadedScenes() const;
  // Every live scene to walk, the surviving one last.
  std::vector<Scene*> liveScenes() const;
  const SceneCatalogue& catalogue() const { return catalogue_; }
  SceneCatalogue& catalogue() { return catalogue_; }

  // Called after every load is activated (the preference store checkpoints there, say).
  void addLoadListener(std::function<void(const Scene&)> listener);

  // End of frame: deferred loads and unloads.
  void processPending();
  // End of a dispatch scope: only the plain loads it asked for (asynchronous ones keep to frames).
  void processPendingLoads();

 private:
  struct Pending {
    enum Kind { Load, Unload } kind;
    const SceneEntry* entry = nullptr;
    std::string unloadName;
    LoadMode mode = LoadMode::Single;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> staged;
  };
  std::unique_ptr<Scene> build(const SceneEntry& entry);
  void activate(std::unique_ptr<Scene> scene, LoadMode mode);
  void unloadNow(std::string_view name);
  bool requestLoad(const SceneEntry* entry, std::string_view what, LoadMode mode);
  std::shared_ptr<AsyncOperation> requestAsync(const SceneEntry* entry, std::string_view what,
                                               LoadMode mode);

  Engine& engine_;
  SceneCatalogue catalogue_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> surviving_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<std::function<void(const Scene&)>> listeners_;
};

}  // namespace tr
