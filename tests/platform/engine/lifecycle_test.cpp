// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "../../support/recorder.h"

using test::EngineFixture;
using test::Recorder;

// Drives small scenes through the engine frame by frame and checks the order in which component
// callbacks arrive. Recorder components append "name:event" strings to a shared log, so an
// expectation is an exact sequence or a count of events. The log is declared before the engine or
// fixture because locals are destroyed in reverse order. The last tests build one fixed world,
// change what is live between frames or inside an update, and compare the starts and updates of
// the frames that follow.
TEST(Lifecycle, SceneObjectsAwakeTogetherThenStartBeforeTheirFirstUpdate) {
  std::vector<std::string> log;
  tr::Engine engine;
  engine.catalogue().add("Main", [&](tr::Scene& s) {
    auto& a = s.createObject("A");
    a.addComponent<Recorder>(log, "a");
    auto& b = s.createObject("B", &a);
    b.addComponent<Recorder>(log, "b");
    // Logged last by the builder yet expected first: adding components during a build wakes
    // nothing, and waking waits until the builder has returned.
    log.push_back("built");
  });
  engine.scenes().loadScene("Main");
  // Each phase runs over both components before the next begins. A tick of 1/60 s is shorter than
  // a fixed step of 1/50 s, so no fixed event is expected here.
  engine.tick(1.f / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"built", "a:awake", "a:enable", "b:awake", "b:enable",
                                           "a:start", "b:start", "a:update", "b:update", "a:late",
                                           "b:late"}));
}

TEST(Lifecycle, FixedStepsRunAtFiftyHertzOfGameTime) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  f.scene().createObject("A").addComponent<Recorder>(log, "a");
  // 60 frames share 50 fixed steps, so at least ten frames must pass without one.
  f.frames(60);  // one second at 60 fps
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixed"), 50);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:update"), 60);

  log.clear();
  // Scale zero stops game time and with it the fixed steps, but update still comes once a frame:
  // 30 frames give 0 fixed and 30 updates.
  f.engine.setTimeScale(0.f);
  f.frames(30);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixed"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:update"), 30);
}

TEST(Lifecycle, DeactivatingDisablesChildrenFirstAndReactivatingEnablesParentsFirst) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& parent = f.scene().createObject("P");
  // Leaves the per-frame events out of the log; awake, enable, start, disable and destroy are
  // still recorded.
  parent.addComponent<Recorder>(log, "p").recordFrames = false;
  auto& child = f.scene().createObject("C", &parent);
  child.addComponent<Recorder>(log, "c").recordFrames = false;
  // Gets both starts over with, so that after the clear the log holds only what the two setActive
  // calls cause.
  f.frames(1);
  log.clear();

  parent.setActive(false);
  // Only the state derived from the parent changes. The child's own flag stays true, which is why
  // it comes back with the parent without being switched on itself.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "p:disable", "p:enable", "c:enable"}));
}

TEST(Lifecycle, AnInactiveObjectIsAwokenOnlyWhenFirstActivated) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& o = f.scene().createObject("Hidden");
  // Must come before addComponent: on an active object the component would awake and enable as it
  // is added.
  o.setActive(false);
  o.addComponent<Recorder>(log, "h").recordFrames = false;
  f.frames(3);
  EXPECT_TRUE(log.empty());
  o.setActive(true);
  // Awake and enable come with the activation, but start needs a frame to run.
  f.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"h:awake", "h:enable", "h:start"}));
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& o = f.scene().createObject("O");
  // Keeping the object inactive lets the component be disabled before its first awake. Added to a
  // live object, it would have been enabled at once.
  o.setActive(false);
  auto& r = o.addComponent<Recorder>(log, "r");
  r.recordFrames = false;
  r.setEnabled(false);
  o.setActive(true);
  f.frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake"}));
  // Enabling later does not awake it a second time; the log gains only enable and, with the next
  // frame, start.
  r.setEnabled(true);
  f.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start"}));
}

namespace {

// Destroys its victim from inside update and looks at the reference again straight away, which
// shows whether the destroy was put off.
struct Destroyer : tr::WithSurface<Destroyer> {
  static constexpr const char* kType = "Destroyer";
  tr::ObjectRef victim;
  bool stillThereAfterDestroy = false;
  void update() override {
    if (tr::GameObject* v = victim.get()) {
      engine().destroy(v);
      stillThereAfterDestroy = victim.get() != nullptr;
    }
  }
};

}  // namespace

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;

  auto& victim = f.scene().createObject("Victim");
  victim.addComponent<Recorder>(log, "v").recordFrames = false;
  f.scene().createObject("Child", &victim).addComponent<Recorder>(log, "vc").recordFrames = false;
  auto& d = f.scene().createObject("D").addComponent<Destroyer>();
  d.victim = &victim;
  tr::ObjectRef ref(victim);
  // Awake and enable ran as the components were added, so the expected log opens with the starts.
  log.clear();

  f.frames(1);
  EXPECT_TRUE(d.stillThereAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_EQ(f.engine.findAny("Victim"), nullptr);
  EXPECT_EQ(f.engine.findAny("Child"), nullptr);
  // The child is disabled and destroyed in full before its parent's component is disabled.
  EXPECT_EQ(log, (std::vector<std::string>{"v:start", "vc:start", "vc:disable", "vc:destroy",
                                           "v:disable", "v:destroy"}));
}

TEST(Lifecycle, ComponentReferencesReadAbsentAfterTheComponentIsDestroyed) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& o = f.scene().createObject("O");
  tr::Ref<Recorder> ref = &o.addComponent<Recorder>(log, "r");
  ASSERT_TRUE(ref);
  // No frame is running, so the destroy acts at once and the reference reads absent without a
  // tick. Only the component goes; its object is still found below.
  f.engine.destroy(ref.get());
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
  EXPECT_NE(f.engine.findAny("O"), nullptr);
}

TEST(Lifecycle, ApplicationPauseReachesLiveComponentsOnce) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  f.scene().createObject("A").addComponent<Recorder>(log, "a").recordFrames = false;
  auto& off = f.scene().createObject("Off");
  off.addComponent<Recorder>(log, "off").recordFrames = false;
  off.setActive(false);
  log.clear();
  f.engine.setApplicationPaused(true);
  // Repeats the state already set, so it must log nothing: three calls give one pause and one
  // resume. The switched-off object hears neither.
  f.engine.setApplicationPaused(true);
  f.engine.setApplicationPaused(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "a:resume"}));
}

namespace {

// Roots A, B (live), H (inactive) and O (its component disabled); the per-frame list of live
// components is gathered once, then one change is made before the next frame.
struct LiveWorld {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  // These references are initialised from f, so f has to stay declared above them. The order of
  // creation, A, B, H, O, is the scene order the expected frames follow.
  tr::GameObject& a = f.scene().createObject("A");
  tr::GameObject& b = f.scene().createObject("B");
  tr::GameObject& h = f.scene().createObject("H");
  tr::GameObject& o = f.scene().createObject("O");
  Recorder* off = nullptr;

  LiveWorld() {
    a.addComponent<Recorder>(log, "a");
    b.addComponent<Recorder>(log, "b");
    // Switched off before its Recorder is added, so h has neither awoken nor started and its first
    // activation still brings a start.
    h.setActive(false);
    h.addComponent<Recorder>(log, "h");
    off = &o.addComponent<Recorder>(log, "o");
    // This component awoke and was enabled when added, but is disabled before any frame runs, so
    // its start is still to come.
    off->setEnabled(false);
    // The builder captures this, so the world must stay at the address where it was constructed.
    f.engine.catalogue().add(
        "Extra", [this](tr::Scene& s) { s.createObject("X").addComponent<Recorder>(log, "x"); });
    f.frames(2);
  }
  // The starts and updates of one frame, in order.
  std::vector<std::string> nextFrame() {
    // Clearing here also drops what the change itself logged, such as awake, enable or disable.
    log.clear();
    f.frames(1);
    std::vector<std::string> out;
    for (const auto& e : log) {
      if (e.ends_with(":start") || e.ends_with(":update")) out.push_back(e);
    }
    return out;
  }
};

// Flips things on the frame it is told to, from inside its own update.
struct Switcher : tr::WithSurface<Switcher> {
  static constexpr const char* kType = "Switcher";
  std::function<void()> onFrame;
  void update() override {
    // The function is taken out of the field before it is called, so it runs in one update only.
    if (onFrame) std::exchange(onFrame, nullptr)();
  }
};

}  // namespace

TEST(Lifecycle, EveryChangeToWhatIsLiveReachesTheNextFrameInSceneOrder) {
  struct Case {
    const char* what;
    std::function<void(LiveWorld&)> change;
    std::vector<std::string> frame;
  };
  // In each expected frame the starts come before the updates. A child follows its parent, so K
  // under A gives a, k, b; A moved under B, or into the surviving scene, comes after b.
  const std::vector<Case> cases = {
      {"nothing", [](LiveWorld&) {}, {"a:update", "b:update"}},
      {"an object activated",
       [](LiveWorld& w) { w.h.setActive(true); },
       {"h:start", "a:update", "b:update", "h:update"}},
      {"a component enabled",
       [](LiveWorld& w) { w.off->setEnabled(true); },
       {"o:start", "a:update", "b:update", "o:update"}},
      {"a component disabled",
       [](LiveWorld& w) { w.b.getComponent<Recorder>()->setEnabled(false); },
       {"a:update"}},
      {"an object deactivated", [](LiveWorld& w) { w.a.setActive(false); }, {"b:update"}},
      {"a component added",
       [](LiveWorld& w) { w.o.addComponent<Recorder>(w.log, "o2"); },
       {"o2:start", "a:update", "b:update", "o2:update"}},
      {"a child added",
       [](LiveWorld& w) { w.f.scene().createObject("K", &w.a).addComponent<Recorder>(w.log, "k"); },
       {"k:start", "a:update", "k:update", "b:update"}},
      {"reparented", [](LiveWorld& w) { w.a.setParent(&w.b); }, {"b:update", "a:update"}},
      {"moved to the surviving scene",
       [](LiveWorld& w) { w.f.engine.scenes().dontDestroyOnLoad(w.a); },
       {"b:update", "a:update"}},
      {"an object destroyed", [](LiveWorld& w) { w.f.engine.destroy(&w.a); }, {"b:update"}},
      {"a component destroyed",
       [](LiveWorld& w) { w.f.engine.destroy(w.b.getComponent<Recorder>()); },
       {"a:update"}},
      {"a scene loaded additively",
       [](LiveWorld& w) { w.f.engine.scenes().loadScene("Extra", tr::LoadMode::Additive); },
       {"x:start", "a:update", "b:update", "x:update"}},
      {"a scene loaded in place of it",
       [](LiveWorld& w) { w.f.engine.scenes().loadScene("Extra"); },
       {"x:start", "x:update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case keeps one change from leaking into the next.
    LiveWorld w;
    c.change(w);
    EXPECT_EQ(w.nextFrame(), c.frame);
    std::vector<std::string> after = c.frame;  // the same again, started once
    // For an activated H, the frame h:start, a:update, b:update, h:update becomes a:update,
    // b:update, h:update: still live, but not started again.
    std::erase_if(after, [](const std::string& e) { return e.ends_with(":start"); });
    EXPECT_EQ(w.nextFrame(), after);
  }
}

TEST(Lifecycle, WhatComesAliveDuringAFrameJoinsTheNextAndWhatLeavesIsSkippedAtOnce) {
  LiveWorld w;
  auto& s = w.a.addComponent<Switcher>();
  // Lets the Switcher itself join the live components, so the function set next fires in the
  // following frame.
  w.nextFrame();
  s.onFrame = [&] {
    w.h.setActive(true);
    // The Switcher sits on A, so this happens after a:update and before B's turn; b:update is
    // therefore missing from this same frame.
    w.b.getComponent<Recorder>()->setEnabled(false);
    w.f.scene().createObject("K", &w.a).addComponent<Recorder>(w.log, "k");
  };
  EXPECT_EQ(w.nextFrame(), (std::vector<std::string>{"a:update"}));
  // The starts follow scene order, not the order of the changes: H was activated first, but K lies
  // under A and so comes before it.
  EXPECT_EQ(w.nextFrame(),
            (std::vector<std::string>{"k:start", "h:start", "a:update", "k:update", "h:update"}));
}
