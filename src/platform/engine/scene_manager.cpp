// SPDX-License-Identifier: MIT
#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/launch_trace.h"
#include "platform/log.h"

namespace tr {

// Turns scene requests into built, activated or destroyed scenes. A request is resolved to a
// catalogue entry, then the scene is either built and activated at once or queued in pending_.
// processPending() works through that queue at the end of a frame, while processPendingLoads()
// takes just the plain loads from it at the end of a dispatch scope. A queued load with an
// AsyncOperation reports progress and can be held back after building; one without is a plain
// load. Loaded scenes live in scenes_, and surviving_ is kept outside that list so that loads do
// not tear it down.
int SceneCatalogue::add(std::string name, SceneBuilder build) {
  int index = static_cast<int>(entries_.size());
  entries_.push_back({std::move(name), index, std::move(build)});
  return index;
}

// With duplicate names the earliest entry wins. The pointer reaches into entries_, so a later
// add() may invalidate it, including one held by a queued load.
const SceneEntry* SceneCatalogue::find(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// An entry's build index is its position, so a range check and a direct lookup suffice: with three
// entries, 2 is found, while 3 and -1 give nullptr.
const SceneEntry* SceneCatalogue::find(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(buildIndex)];
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), surviving_(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)) {
  // Set directly instead of through activate(): the scene starts empty, so there is nothing to
  // wake.
  surviving_->live_ = true;
}

SceneManager::~SceneManager() {
  pending_.clear();
  for (auto& s : scenes_) s->destroyAll();
  surviving_->destroyAll();
}

std::unique_ptr<Scene> SceneManager::build(const SceneEntry& entry) {
  auto scene = std::make_unique<Scene>(engine_, entry.name, entry.buildIndex);
  if (entry.build) entry.build(*scene);
  return scene;
}

void SceneManager::activate(std::unique_ptr<Scene> scene, LoadMode mode) {
  // The new scene is already built when the old ones are torn down here. Clearing active_ lets it
  // become the active scene below; an additive load leaves an existing active scene in charge.
  if (mode == LoadMode::Single) {
    for (auto& s : scenes_) s->destroyAll();
    scenes_.clear();
    active_ = nullptr;
  }
  Scene* raw = scene.get();
  engine_.liveSetChanged();
  scenes_.push_back(std::move(scene));
  if (!active_) active_ = raw;
  engine_.sceneLoaded();
  // By now the scene is listed, and active if none was, so objects waking here can find it through
  // the manager. Listeners run after the waking.
  raw->activate();
  for (auto& l : listeners_) l(*raw);
  if (launch_trace::enabled()) launch_trace::mark("loaded " + raw->name());
}

bool SceneManager::requestLoad(const SceneEntry* entry, std::string_view what, LoadMode mode) {
  if (!entry) {
    log::error("no scene " + std::string(what) + " in the catalogue");
    return false;
  }
  if (engine_.deferring()) {
    // The null operation is what marks this as a plain load for both queue walkers. The true
    // returned below then means accepted, not yet loaded.
    Pending p{Pending::Load, entry, {}, mode, nullptr, nullptr};
    pending_.push_back(std::move(p));
  } else {
    activate(build(*entry), mode);
  }
  return true;
}

bool SceneManager::loadScene(std::string_view name, LoadMode mode) {
  return requestLoad(catalogue_.find(name), "\"" + std::string(name) + "\"", mode);
}

bool SceneManager::loadScene(int buildIndex, LoadMode mode) {
  return requestLoad(catalogue_.find(buildIndex), "with build index " + std::to_string(buildIndex),
                     mode);
}

std::shared_ptr<AsyncOperation> SceneManager::requestAsync(const SceneEntry* entry,
                                                           std::string_view what, LoadMode mode) {
  if (!entry) {
    log::error("no scene " + std::string(what) + " in the catalogue");
    return nullptr;
  }
  // Queued even when the engine is not deferring, so the caller has the operation, and can clear
  // allowSceneActivation, before anything is built.
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Pending::Load, entry, {}, mode, op, nullptr});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
  return requestAsync(catalogue_.find(name), "\"" + std::string(name) + "\"", mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
  return requestAsync(catalogue_.find(buildIndex), "with build index " + std::to_string(buildIndex),
                      mode);
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name) {
  if (!sceneByName(name)) {
    log::error("cannot unload \"" + std::string(name) + "\": it is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Pending::Unload, nullptr, std::string(name), LoadMode::Additive, op, {}});
  return op;
}

// Takes the earliest loaded scene of that name. The name was checked when the request was queued,
// but a load run since then may have removed the scene, so a miss is quietly ignored.
void SceneManager::unloadNow(std::string_view name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s->name() == name; });
  if (it == scenes_.end()) return;
  Scene* gone = it->get();
  gone->destroyAll();
  std::unique_ptr<Scene> keep = std::move(*it);  // freed after the list no longer names it
  scenes_.erase(it);
  engine_.liveSetChanged();
  // If the active scene went, the oldest one left takes over: unloading A from A, B makes B
  // active. With none left there is no active scene.
  if (active_ == gone) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::processPending() {
  // Work queued while processing waits for the next frame's end.
  std::vector<Pending> work;
  work.swap(pending_);
  std::vector<Pending> keep;
  for (auto& p : work) {
    if (p.kind == Pending::Unload) {
      unloadNow(p.unloadName);
      // The operation completes even if the scene was already gone, so whoever polls it is not
      // left waiting.
      p.op->progress_ = 1.f;
      p.op->done_ = true;
      continue;
    }
    if (!p.op) {
      activate(build(*p.entry), p.mode);
      continue;
    }
    // Built once and kept in the entry. While activation is disallowed, later frames find it
    // staged and leave progress at 0.9; when allowed, it is activated without rebuilding.
    if (!p.staged) {
      p.staged = build(*p.entry);
      p.op->progress_ = 0.9f;
    }
    if (p.op->allowSceneActivation) {
      activate(std::move(p.staged), p.mode);
      p.op->progress_ = 1.f;
      p.op->done_ = true;
    } else {
      keep.push_back(std::move(p));
    }
  }
  // Held loads go back ahead of requests queued during this pass, which keeps the order of asking.
  for (auto& p : pending_) keep.push_back(std::move(p));
  pending_ = std::move(keep);
}

void SceneManager::processPendingLoads() {
  // Loads asked for while these run (by a new scene's awake, say) wait for the next end.
  std::vector<Pending> work;
  work.swap(pending_);
  std::vector<Pending> keep;
  for (auto& p : work) {
    // Unloads and asynchronous loads are put back untouched, so a plain load can overtake ones
    // queued before it.
    if (p.kind == Pending::Load && !p.op) {
      activate(build(*p.entry), p.mode);
    } else {
      keep.push_back(std::move(p));
    }
  }
  for (auto& p : pending_) keep.push_back(std::move(p));
  pending_ = std::move(keep);
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
  // Only roots can change scene this way, so the whole tree above the object moves with it. An
  // object already in the surviving scene is left alone.
  GameObject* top = &object;
  while (top->parent()) top = top->parent();
  Scene& from = top->scene();
  if (&from == surviving_.get()) return;
  std::shared_ptr<GameObject> owned = from.releaseRoot(top);
  if (owned) surviving_->adoptRoot(std::move(owned), surviving_->roots_.size());
}

Scene* SceneManager::activeScene() const {
  return active_;
}

std::string SceneManager::activeSceneName() const {
  return active_ ? active_->name() : "";
}

int SceneManager::activeSceneBuildIndex() const {
  return active_ ? active_->buildIndex() : -1;
}

// Only scenes in scenes_ qualify; an unknown name leaves the active scene as it was.
bool SceneManager::setActiveScene(std::string_view name) {
  Scene* s = sceneByName(name);
  if (!s) return false;
  active_ = s;
  return true;
}

Scene* SceneManager::sceneByName(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::vector<Scene*> SceneManager::liveScenes() const {
  std::vector<Scene*> out = loadedScenes();
  out.push_back(surviving_.get());
  return out;
}

void SceneManager::addLoadListener(std::function<void(const Scene&)> listener) {
  listeners_.push_back(std::move(listener));
}

}  // namespace tr
