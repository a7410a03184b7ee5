// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/drawn_poses.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/invoker.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"

namespace tr {

class Component;
class EventSystem;
class PhysicsWorld;
class AdNetwork;
class Analytics;
class RemoteConfig;
class SecondaryAnalytics;
class EventLog;
class GameObject;
class Scene;

// The engine's clocks between two frames: a replay's run starts from the recorded run's.
struct EngineClock {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  std::uint64_t frameCount = 0;
  float timeScale = 1.f;
  float fixedAccumulator = 0.f;
};

struct EngineConfig {
  std::uint32_t seed = 1;
  ScreenInfo screen;
  AppInfo app;
};

// Something stepped with the fixed physics step (the physics world, say).
class FixedStepSystem {
 public:
  virtual ~FixedStepSystem() = default;
  virtual void fixedStep(float dt) = 0;
};

// The engine as the game sees it: scenes, objects, time, routines, input, screen, application.
//
// One frame: input → fixed steps (fixedUpdate, physics step, contact callbacks) → work posted
// to the main thread → update → routines and delayed calls → lateUpdate → drawn poses → render
// → destroys and scene loads.
class Engine {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 5;
  static constexpr float kMaxFrameTime = 1.f / 3.f;

  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Runs one frame of `dt` real seconds (clamped to kMaxFrameTime).
  void tick(float dt);
  bool inFrame() const { return inFrame_; }

  // Game code run from outside a frame (a drive-protocol command, a callback, a named operation)
  // is a frame of its own for scene loads and destroys: what it asks for waits until the
  // outermost scope ends, so no component is torn down while its own code still runs.
  class DispatchScope {
   public:
    explicit DispatchScope(Engine& engine) : engine_(engine) { ++engine_.dispatchDepth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    ~DispatchScope() {
      if (--engine_.dispatchDepth_ == 0 && !engine_.inFrame_) engine_.endDispatch();
    }

   private:
    Engine& engine_;
  };
  // Loads and destroys wait: inside a frame, or inside a DispatchScope.
  bool deferring() const { return inFrame_ || dispatchDepth_ > 0; }

  const Time& time() const { return time_; }
  // The global time scale; 0 freezes play, physics and game-time waits. Refuses values that are
  // negative or not finite.
  bool setTimeScale(float scale);
  EngineClock clock() const;
  void restoreClock(const EngineClock& c);
  Input& input() { return input_; }
  const ScreenInfo& screen() const { return screen_; }
  void setScreen(ScreenInfo s) { screen_ = s; }
  Application& application() { return application_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return *scenes_; }
  SceneCatalogue& catalogue() { return scenes_->catalogue(); }
  EventSystem& eventSystem() { return *events_; }
  PhysicsWorld& physics() { return *physics_; }
  // The analytics service events go to; the engine's own in-memory log unless one is plugged in.
  Analytics& analytics();
  EventLog& eventLog() { return *eventLog_; }
  void setAnalytics(Analytics* service) { analytics_ = service; }
  // The online services; none (nullptr) when the run has no such service.
  AdNetwork* adNetwork() const { return adNetwork_; }
  void setAdNetwork(AdNetwork* network) { adNetwork_ = network; }
  SecondaryAnalytics* secondaryAnalytics() const { return secondaryAnalytics_; }
  void setSecondaryAnalytics(SecondaryAnalytics* service) { secondaryAnalytics_ = service; }
  RemoteConfig* remoteConfig() const { return remoteConfig_; }
  void setRemoteConfig(RemoteConfig* service) { remoteConfig_ = service; }
  // Work posted from other threads; run each frame before the updates.
  MainThreadQueue& mainThread() { return mainThread_; }
  RoutineScheduler& routines() { return routines_; }
  Invoker& invoker() { return invoker_; }
  // Where moving objects are drawn between two fixed steps; kept only while something draws
  // (a render hook is set).
  DrawnPoses& drawnPoses() { return drawnPoses_; }
  const DrawnPoses& drawnPoses() const { return drawnPoses_; }

  // A new object in the active scene (or under `parent`, in the parent's scene).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Destroys at the end of the frame (at once outside a frame); references read absent then.
  void destroy(GameObject* object);
  void destroy(Component* component);

  // Active objects only, in scene order.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Any object, active or not: a name (first match in scene order) or a path "Root/Child".
  GameObject* findAny(std::string_view nameOrPath) const;
  template <class T>
  T* findObjectOfType() {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (!found && o.activeInHierarchy()) found = o.template getComponent<T>();
    });
    return found;
  }
  // Depth-first over every live scene, parents before children. The tree is guarded while it is
  // walked: objects created during the walk are not visited, and destroys asked for during it
  // take effect once it is over (at the end of the frame inside one).
  void forEachObject(const std::function<void(GameObject&)>& fn);
  // The same over active objects only: an inactive object's subtree is skipped whole, which on
  // a scene with environments switched off is most of it. For reads only: it is not guarded.
  void forEachActiveObject(const std::function<void(GameObject&)>& fn) const;
  // Every object, for reads only (a hash of the world, say): it is not guarded.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;

  // Tells every live component that the application went to the background or came back.
  void setApplicationPaused(bool paused);

  void addFixedStepSystem(FixedStepSystem* system);
  void removeFixedStepSystem(FixedStepSystem* system);
  // Called once a frame after lateUpdate and the drawn poses (drawing).
  void setRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
  // Whether frames are drawn: work that only shows on screen can be skipped when none are.
  bool draws() const { return static_cast<bool>(render_); }

  // Moves on whenever what is live may have changed: an object made, destroyed, switched on or
  // off, tagged or moved in the tree, a component added, enabled, disabled or destroyed, a scene
  // loaded or gone. What is worked out from the live tree (the main camera, the canvases, the
  // sounds) can be kept while it stands. No two engines share a value, and none is 0.
  std::uint64_t liveVersion() const { return liveVersion_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class SceneManager;
  // Something that can change the list of live components happened (a live state, the tree, the
  // set of live scenes): the next frame gathers the list again.
  void liveSetChanged() {
    liveDirty_ = true;
    liveVersion_ = nextLiveVersion();
  }
  static std::uint64_t nextLiveVersion();
  void destroyComponentNow(Component& c);
  void sceneLoaded() { fixedAccumulator_ = 0.f; }
  void flushDestroys();
  void collectLive();
  void endDispatch();
  static void gatherTree(GameObject& o, std::vector<GameObject*>& out);

  Time time_;
  float fixedAccumulator_ = 0.f;
  bool inFrame_ = false;
  int dispatchDepth_ = 0;
  ScreenInfo screen_;
  Application application_;
  Random random_;
  Input input_;
  RoutineScheduler routines_;
  Invoker invoker_;
  DrawnPoses drawnPoses_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<EventLog> eventLog_;
  Analytics* analytics_ = nullptr;
  AdNetwork* adNetwork_ = nullptr;
  SecondaryAnalytics* secondaryAnalytics_ = nullptr;
  RemoteConfig* remoteConfig_ = nullptr;
  MainThreadQueue mainThread_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<FixedStepSystem*> fixedSystems_;
  std::function<void()> render_;
  std::vector<ObjectRef> pendingObjects_;
  std::vector<std::weak_ptr<Component>> pendingComponents_;
  // The live components in scene order, kept between frames: gathering them walks the whole
  // active tree, so it is done again only after liveSetChanged.
  std::vector<Component*> frameComponents_;
  bool liveDirty_ = true;
  std::uint64_t liveVersion_ = nextLiveVersion();
  int walkDepth_ = 0;  // nested walks, each over a snapshot of its own
  std::deque<std::vector<GameObject*>> walkSnapshots_;  // one per nesting depth, reused
};

}  // namespace tr
