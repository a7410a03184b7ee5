#include <gtest/gtest.h>

#include "../../support/recorder.h"

using test::EngineFixture;
using test::Recorder;

TEST(Lifecycle, SceneObjectsAwakeTogetherThenStartBeforeTheirFirstUpdate) {
  std::vector<std::string> log;
  tr::Engine engine;
  engine.catalogue().add("Main", [&](tr::Scene& s) {
    auto& a = s.createObject("A");
    a.addComponent<Recorder>(log, "a");
    auto& b = s.createObject("B", &a);
    b.addComponent<Recorder>(log, "b");
    log.push_back("built");
  });
  engine.scenes().loadScene("Main");
  engine.tick(1.f / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"built", "a:awake", "a:enable", "b:awake", "b:enable",
                                           "a:start", "b:start", "a:update", "b:update", "a:late",
                                           "b:late"}));
}

TEST(Lifecycle, FixedStepsRunAtFiftyHertzOfGameTime) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  f.scene().createObject("A").addComponent<Recorder>(log, "a");
  f.frames(60);  // one second at 60 fps
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixed"), 50);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:update"), 60);

  log.clear();
  f.engine.setTimeScale(0.f);
  f.frames(30);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixed"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:update"), 30);
}

TEST(Lifecycle, DeactivatingDisablesChildrenFirstAndReactivatingEnablesParentsFirst) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& parent = f.scene().createObject("P");
  parent.addComponent<Recorder>(log, "p").recordFrames = false;
  auto& child = f.scene().createObject("C", &parent);
  child.addComponent<Recorder>(log, "c").recordFrames = false;
  f.frames(1);
  log.clear();

  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "p:disable", "p:enable", "c:enable"}));
}

TEST(Lifecycle, AnInactiveObjectIsAwokenOnlyWhenFirstActivated) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& o = f.scene().createObject("Hidden");
  o.setActive(false);
  o.addComponent<Recorder>(log, "h").recordFrames = false;
  f.frames(3);
  EXPECT_TRUE(log.empty());
  o.setActive(true);
  f.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"h:awake", "h:enable", "h:start"}));
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& o = f.scene().createObject("O");
  o.setActive(false);
  auto& r = o.addComponent<Recorder>(log, "r");
  r.recordFrames = false;
  r.setEnabled(false);
  o.setActive(true);
  f.frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake"}));
  r.setEnabled(true);
  f.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start"}));
}

namespace {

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
  log.clear();

  f.frames(1);
  EXPECT_TRUE(d.stillThereAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_EQ(f.engine.findAny("Victim"), nullptr);
  EXPECT_EQ(f.engine.findAny("Child"), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"v:start", "vc:start", "vc:disable", "vc:destroy",
                                           "v:disable", "v:destroy"}));
}

TEST(Lifecycle, ComponentReferencesReadAbsentAfterTheComponentIsDestroyed) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  auto& o = f.scene().createObject("O");
  tr::Ref<Recorder> ref = &o.addComponent<Recorder>(log, "r");
  ASSERT_TRUE(ref);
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
  f.engine.setApplicationPaused(true);
  f.engine.setApplicationPaused(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "a:resume"}));
}
