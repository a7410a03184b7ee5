// SPDX-License-Identifier: MIT
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/analytics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics.h"
#include "platform/ui/event_system.h"

namespace tr {

Engine::Engine(EngineConfig config)
    : screen_(config.screen),
      application_(config.app),
      random_(config.seed),
      events_(std::make_unique<EventSystem>(*this)),
      physics_(std::make_unique<PhysicsWorld>()),
      eventLog_(std::make_unique<EventLog>()),
      scenes_(std::make_unique<SceneManager>(*this)) {}

std::uint64_t Engine::nextLiveVersion() {
  // One count for every engine: a value kept from one engine is never current in another.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

Engine::~Engine() {
  // Scenes go first: their components' onDestroy may still use routines and delayed calls.
  scenes_.reset();
}

// Falls back to the engine's own event log while nothing else is set, so callers need no null
// check.
Analytics& Engine::analytics() {
  return analytics_ ? *analytics_ : *eventLog_;
}

// A NaN, infinite or negative scale is refused and the old one stays. Zero is allowed: the
// fixed-step accumulator then gains nothing, while update() still runs with a deltaTime of 0.
bool Engine::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.f) return false;
  time_.timeScale = scale;
  return true;
}

EngineClock Engine::clock() const {
  return {time_.time,       time_.unscaledTime, time_.fixedTime,
          time_.frameCount, time_.timeScale,    fixedAccumulator_};
}

void Engine::restoreClock(const EngineClock& c) {
  time_.time = c.time;
  time_.unscaledTime = c.unscaledTime;
  time_.fixedTime = c.fixedTime;
  time_.frameCount = c.frameCount;
  time_.timeScale = c.timeScale;
  fixedAccumulator_ = c.fixedAccumulator;
}

namespace {
// Reads only, so it needs no guard: the live components of an object and its descendants.
void collectComponents(GameObject& o, std::vector<Component*>& out) {
  if (!o.activeInHierarchy()) return;  // so is everything below it
  for (const auto& c : o.components()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  for (const auto& child : o.children()) collectComponents(*child, out);
}
}  // namespace

// A component disabled during the frame stays listed until the next rebuild, so the passes in
// tick() test isActiveAndEnabled() before each call.
void Engine::collectLive() {
  if (!liveDirty_) return;
  liveDirty_ = false;
  frameComponents_.clear();
  for (Scene* s : scenes_->liveScenes()) {
    for (const auto& root : s->roots_) collectComponents(*root, frameComponents_);
  }
}

void Engine::tick(float dt) {
  if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
  dt = std::min(dt, kMaxFrameTime);
  inFrame_ = true;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  const float scaled = dt * time_.timeScale;
  time_.time += scaled;

  input_.beginFrame(dt);
  events_->process(input_);

  // Components that come alive during the frame join next frame, after their start.
  collectLive();
  for (std::size_t i = 0; i < frameComponents_.size(); ++i) frameComponents_[i]->runStart();

  fixedAccumulator_ += scaled;
  int steps = 0;
  while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-6f && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    for (Component* c : frameComponents_) {
      if (c->isActiveAndEnabled()) c->fixedUpdate();
    }
    physics_->step(time_.fixedDeltaTime);
    for (std::size_t i = 0; i < fixedSystems_.size(); ++i) {
      fixedSystems_[i]->fixedStep(time_.fixedDeltaTime);
    }
    if (render_) drawnPoses_.afterStep();
    time_.inFixedStep = false;
  }
  // A frame that fell far behind drops the backlog rather than spiral.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, 0.f);
  time_.deltaTime = scaled;

  mainThread_.drain();
  for (Component* c : frameComponents_) {
    if (c->isActiveAndEnabled()) c->update();
  }
  routines_.resumeDue(time_);
  invoker_.runDue(time_);
  for (Component* c : frameComponents_) {
    if (c->isActiveAndEnabled()) c->lateUpdate();
  }
  if (render_) {
    // The picture shows the world as far past the last step as the clock has run.
    drawnPoses_.prepare(fixedAccumulator_ / time_.fixedDeltaTime);
    render_();
  }
  inFrame_ = false;
  input_.endFrame();

  flushDestroys();
  scenes_->processPending();
}

// A child goes into its parent's scene, even when another scene is the active one.
GameObject& Engine::createObject(std::string name, GameObject* parent) {
  if (parent) return parent->scene().createObject(std::move(name), parent);
  Scene* scene = scenes_->activeScene();
  if (!scene) scene = scenes_->liveScenes().back();  // the surviving scene
  return scene->createObject(std::move(name));
}

// Null and repeated requests are ignored. Unless deferring() holds, the object may be gone when
// this returns, so the caller must not use it afterwards.
void Engine::destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingObjects_.emplace_back(object);
  if (!deferring()) flushDestroys();
}

void Engine::destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  pendingComponents_.push_back(component->gameObject().weakComponent(component));
  if (!deferring()) flushDestroys();
}

void Engine::endDispatch() {
  // What the new scene's own start-up asks for waits for the next frame's end.
  ++dispatchDepth_;
  // Destroys already asked for go ahead of the loads; the second flush takes those queued while
  // loading.
  flushDestroys();
  scenes_->processPendingLoads();
  flushDestroys();
  --dispatchDepth_;
}

// The order matters: onDisable() for a live component, then the end of its routines and delayed
// calls, then onDestroy(), which is left out if awake() never ran.
void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  liveSetChanged();
  if (c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  // Set before onDestroy(), so refreshLive() can no longer bring the component back and a repeated
  // call returns early.
  c.destroyed_ = true;
  routines_.stopAll(&c);
  invoker_.cancelAll(&c);
  if (c.awoken_) c.onDestroy();
  routines_.stopAll(&c);  // onDestroy may have started one
}

void Engine::flushDestroys() {
  // Destroy callbacks may destroy more: loop until nothing is left.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    liveSetChanged();
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& weak : components) {
      auto c = weak.lock();
      if (!c) continue;
      destroyComponentNow(*c);
      GameObject& owner = c->gameObject();
      std::erase_if(owner.components_, [&](const auto& p) { return p == c; });
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& ref : objects) {
      GameObject* o = ref.get();
      if (!o) continue;  // went with an ancestor
      std::shared_ptr<GameObject> hold = o->shared_from_this();
      o->destroyTree();
      if (GameObject* p = o->parent_) {
        std::erase_if(p->children_, [o](const auto& ch) { return ch.get() == o; });
      } else {
        o->scene_->releaseRoot(o);
      }
    }
    liveSetChanged();  // the destroy callbacks ran on a tree that still held them
  }
}

void Engine::gatherTree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (const auto& child : o.children_) gatherTree(*child, out);
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) {
  // The walk goes over a snapshot of the tree, in a dispatch scope: loads and destroys asked for
  // during it wait, so every object in the snapshot stays alive until the walk is over.
  DispatchScope scope(*this);
  // One list per nesting depth, kept for reuse, so a walk started from inside fn does not
  // overwrite the outer walk's snapshot.
  if (walkSnapshots_.size() <= static_cast<std::size_t>(walkDepth_)) walkSnapshots_.emplace_back();
  std::vector<GameObject*>& objects = walkSnapshots_[static_cast<std::size_t>(walkDepth_)];
  objects.clear();
  for (Scene* s : scenes_->liveScenes()) {
    for (const auto& root : s->roots_) gatherTree(*root, objects);
  }
  ++walkDepth_;
  // Inactive objects are visited too. Objects created by fn are not in the snapshot and are passed
  // over.
  for (std::size_t i = 0; i < objects.size(); ++i) fn(*objects[i]);
  --walkDepth_;
  objects.clear();
}

namespace {
// Activity is tested as each object is reached, so if fn deactivates o, its children are skipped.
void walkActive(GameObject& o, const std::function<void(GameObject&)>& fn) {
  if (!o.activeInHierarchy()) return;
  fn(o);
  for (const auto& child : o.children()) walkActive(*child, fn);
}
}  // namespace

// This overload walks the tree itself without a snapshot, so fn must not add or remove children or
// roots: that could invalidate the iterators in use.
void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    fn(o);
    for (const auto& child : o.children_) walk(*child);
  };
  for (Scene* s : scenes_->liveScenes()) {
    for (const auto& root : s->roots_) walk(*root);
  }
}

void Engine::forEachActiveObject(const std::function<void(GameObject&)>& fn) const {
  for (Scene* s : scenes_->liveScenes()) {
    // Goes by index, so a root that fn appends to the scene does not break the loop and is visited
    // as well.
    for (std::size_t i = 0; i < s->roots_.size(); ++i) walkActive(*s->roots_[i], fn);
  }
}

namespace {
// Active objects only: an inactive object's subtree holds none, so it is skipped whole.
GameObject* findActiveIn(GameObject& o, const std::function<bool(GameObject&)>& match) {
  if (!o.activeInHierarchy()) return nullptr;
  if (match(o)) return &o;
  for (const auto& ch : o.children()) {
    if (GameObject* f = findActiveIn(*ch, match)) return f;
  }
  return nullptr;
}

GameObject* findIn(GameObject& o, const std::function<bool(GameObject&)>& match) {
  if (match(o)) return &o;
  for (const auto& ch : o.children()) {
    if (GameObject* f = findIn(*ch, match)) return f;
  }
  return nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view name) const {
  // A path finds by walking down from an active top-level object.
  if (name.find('/') != std::string_view::npos) {
    GameObject* o = findAny(name);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  // A plain name may match at any depth. The first active match wins, in order of scene, then
  // root, then depth first.
  for (Scene* s : scenes_->liveScenes()) {
    for (const auto& r : s->roots()) {
      auto match = [&](GameObject& o) { return o.name() == name; };
      if (GameObject* f = findActiveIn(*r, match)) return f;
    }
  }
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (Scene* s : scenes_->liveScenes()) {
    for (const auto& r : s->roots()) {
      auto match = [&](GameObject& o) { return o.tag() == tag; };
      if (GameObject* f = findActiveIn(*r, match)) return f;
    }
  }
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachActiveObject([&](GameObject& o) {
    if (o.tag() == tag) out.push_back(&o);
  });
  return out;
}

// Inactive objects count here. A plain name is sought at any depth, while a path must begin at a
// root: "Canvas/Menu/Title" takes a root named "Canvas" and asks it for "Menu/Title". If that
// fails, the search goes on to further roots of the same name.
GameObject* Engine::findAny(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  for (Scene* s : scenes_->liveScenes()) {
    for (const auto& r : s->roots()) {
      if (slash != std::string_view::npos) {
        if (r->name() == nameOrPath.substr(0, slash)) {
          if (GameObject* f = r->findChild(nameOrPath.substr(slash + 1))) return f;
        }
        continue;
      }
      auto match = [&](GameObject& o) { return o.name() == nameOrPath; };
      if (GameObject* f = findIn(*r, match)) return f;
    }
  }
  return nullptr;
}

void Engine::setApplicationPaused(bool paused) {
  if (application_.paused_ == paused) return;
  input_.note(InputEvent::of(InputEvent::Kind::AppPause, 0, paused ? 1 : 0));
  application_.paused_ = paused;
  std::vector<Component*> live;
  forEachObject([&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (c->isActiveAndEnabled()) live.push_back(c);
    }
  });
  for (Component* c : live) c->onApplicationPause(paused);
}

// Null and already registered systems are ignored, so one system is not stepped twice. Only the
// pointer is kept: the system must be removed before it is destroyed.
void Engine::addFixedStepSystem(FixedStepSystem* system) {
  if (system &&
      std::find(fixedSystems_.begin(), fixedSystems_.end(), system) == fixedSystems_.end()) {
    fixedSystems_.push_back(system);
  }
}

void Engine::removeFixedStepSystem(FixedStepSystem* system) {
  std::erase(fixedSystems_, system);
}

}  // namespace tr
