// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../../support/recorder.h"

namespace {

// Checks loading, unloading and look-up against a catalogue of three small scenes. SetUp only
// registers the builders, which run when a scene is loaded, so each test chooses what is live, and
// the order of registration gives the build indices 0, 1 and 2. Loads and destroys asked for
// between frames act at once, while those asked for inside an update, an operation or a walk wait
// until it is over. The later tests add small components that make such requests from their own
// callbacks.
struct Scenes : ::testing::Test {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  tr::Engine engine;
  void SetUp() override {
    engine.catalogue().add("Menu", [this](tr::Scene& s) {
      s.createObject("MenuRoot").addComponent<test::Recorder>(log, "menu").recordFrames = false;
    });
    engine.catalogue().add("Level", [this](tr::Scene& s) {
      auto& root = s.createObject("LevelRoot");
      root.setTag("Road");
      s.createObject("Hidden", &root).setActive(false);
      root.addComponent<test::Recorder>(log, "level").recordFrames = false;
    });
    engine.catalogue().add("Overlay", [](tr::Scene& s) { s.createObject("OverlayRoot"); });
  }
  std::vector<std::string> loaded() {
    std::vector<std::string> out;
    for (tr::Scene* s : engine.scenes().loadedScenes()) out.push_back(s->name());
    return out;
  }
};

}  // namespace

TEST_F(Scenes, CatalogueGivesBuildIndicesInOrder) {
  EXPECT_EQ(engine.catalogue().find("Level")->buildIndex, 1);
  EXPECT_EQ(engine.catalogue().find(2)->name, "Overlay");
  // Indices run from 0 to 2, so 3 is past the end and gives null. An unknown name likewise loads
  // nothing, and loadScene returns false.
  EXPECT_EQ(engine.catalogue().find(3), nullptr);
  EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
  EXPECT_TRUE(engine.scenes().loadScene(1));
  EXPECT_EQ(engine.scenes().activeSceneName(), "Level");
  EXPECT_EQ(engine.scenes().activeSceneBuildIndex(), 1);
}

TEST_F(Scenes, SingleLoadReplacesAndAdditiveLoadLaysOver) {
  engine.scenes().loadScene("Menu");
  engine.scenes().loadScene("Overlay", tr::LoadMode::Additive);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Menu", "Overlay"}));
  // Laying a scene over leaves the first one active.
  EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
  EXPECT_NE(engine.find("OverlayRoot"), nullptr);

  engine.scenes().loadScene("Level");
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Level"}));
  EXPECT_EQ(engine.findAny("MenuRoot"), nullptr);
  // The old scene is disabled and destroyed in full before the new one awakes. The overlay goes
  // too, but has no Recorder to say so.
  EXPECT_EQ(log, (std::vector<std::string>{"menu:awake", "menu:enable", "menu:disable",
                                           "menu:destroy", "level:awake", "level:enable"}));
}

TEST_F(Scenes, AsynchronousUnloadRemovesTheOverlayAtTheEndOfTheFrame) {
  engine.scenes().loadScene("Menu");
  engine.scenes().loadScene("Overlay", tr::LoadMode::Additive);
  // Unlike a plain load, this waits for a tick even when called between frames, so the overlay is
  // still found just below.
  auto op = engine.scenes().unloadSceneAsync("Overlay");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(engine.findAny("OverlayRoot"), nullptr);
  engine.tick(1.f / 60.f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Menu"}));
  EXPECT_EQ(engine.findAny("OverlayRoot"), nullptr);
  // The overlay is no longer loaded, so there is nothing to unload and no operation is returned.
  EXPECT_EQ(engine.scenes().unloadSceneAsync("Overlay"), nullptr);
}

TEST_F(Scenes, AsynchronousLoadWaitsAtTheActivationGate) {
  engine.scenes().loadScene("Menu");
  auto op = engine.scenes().loadSceneAsync("Level");
  ASSERT_TRUE(op);
  // Nothing has been loaded yet when the call returns, which leaves time to shut the gate before
  // the first tick.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress(), 0.f);
  for (int i = 0; i < 5; ++i) engine.tick(1.f / 60.f);
  // Progress stops at 0.9 however many ticks pass while the gate is shut; the rest comes with
  // activation.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
  EXPECT_EQ(engine.findAny("LevelRoot"), nullptr) << "a held-back scene is not live";
  EXPECT_EQ(std::count(log.begin(), log.end(), "level:awake"), 0);

  op->allowSceneActivation = true;
  engine.tick(1.f / 60.f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Level");
  // Without a mode given, the asynchronous load replaces what was loaded, as the plain one does.
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Level"}));
}

namespace {

// Asks for a load from inside update and notes whether the old scene is still the active one. The
// answer goes through a pointer to the test's own variable because the component does not survive
// the load.
struct Loader : tr::WithSurface<Loader> {
  static constexpr const char* kType = "Loader";
  bool* sawMenuAfterRequest = nullptr;
  void update() override {
    engine().scenes().loadScene("Level");
    *sawMenuAfterRequest = engine().scenes().activeSceneName() == "Menu";
    // Still touches this component after the request, which holds only because the load waits for
    // the end of the frame.
    setEnabled(false);
  }
};

}  // namespace

TEST_F(Scenes, LoadRequestedDuringAFrameHappensAtItsEnd) {
  engine.scenes().loadScene("Menu");
  bool sawMenu = false;  // the loader goes with its scene
  engine.findAny("MenuRoot")->addComponent<Loader>().sawMenuAfterRequest = &sawMenu;
  engine.tick(1.f / 60.f);
  EXPECT_TRUE(sawMenu);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Level");
}

TEST_F(Scenes, AnObjectKeptAliveSurvivesEveryLoad) {
  engine.scenes().loadScene("Menu");
  tr::GameObject& keeper = engine.createObject("Appdelegate");
  engine.createObject("Child", &keeper);
  // Moves the keeper and its child out of Menu, the active scene they were made in; otherwise the
  // first load would take them along with it.
  engine.scenes().dontDestroyOnLoad(keeper);
  engine.scenes().loadScene("Level");
  engine.scenes().loadScene("Menu");
  EXPECT_NE(engine.find("Appdelegate"), nullptr);
  EXPECT_NE(engine.find("Appdelegate/Child"), nullptr);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Menu"})) << "the surviving scene is not listed";
}

TEST_F(Scenes, FindSeesActiveObjectsOnlyWhileFindAnySeesAll) {
  engine.scenes().loadScene("Level");
  EXPECT_NE(engine.find("LevelRoot"), nullptr);
  EXPECT_EQ(engine.find("Hidden"), nullptr);
  EXPECT_NE(engine.findAny("Hidden"), nullptr);
  EXPECT_NE(engine.findAny("LevelRoot/Hidden"), nullptr);
  EXPECT_EQ(engine.findAny("LevelRoot/Nope"), nullptr);

  EXPECT_EQ(engine.findWithTag("Road")->name(), "LevelRoot");
  engine.findAny("Hidden")->setTag("Road");
  // Hidden carries the tag too but is inactive, so only the root is counted until Hidden is
  // switched on.
  EXPECT_EQ(engine.findAllWithTag("Road").size(), 1u);
  engine.findAny("Hidden")->setActive(true);
  EXPECT_EQ(engine.findAllWithTag("Road").size(), 2u);
  // Switching the root off hides both tagged objects, although Hidden's own flag stays true.
  engine.findAny("LevelRoot")->setActive(false);
  EXPECT_EQ(engine.findWithTag("Road"), nullptr);
  EXPECT_TRUE(engine.findAny("Hidden")->activeSelf());
  EXPECT_FALSE(engine.findAny("Hidden")->activeInHierarchy());
}

TEST_F(Scenes, ChildrenKeepTheirOrderAndReparentingKeepsTheWorldPosition) {
  engine.scenes().loadScene("Overlay");
  tr::GameObject& root = *engine.findAny("OverlayRoot");
  root.transform().setPosition({10.f, 0.f, 0.f});
  for (const char* n : {"c0", "c1", "c2"}) engine.createObject(n, &root);
  ASSERT_EQ(root.childCount(), 3u);
  EXPECT_EQ(root.child(1)->name(), "c1");
  EXPECT_EQ(root.child(2)->siblingIndex(), 2u);

  tr::GameObject& loose = engine.createObject("Loose");
  loose.transform().setPosition({1.f, 2.f, 3.f});
  loose.setParent(&root);
  EXPECT_EQ(root.child(3), &loose);
  // The world position is kept, so the local one is worked out against the root at (10, 0, 0): 1 -
  // 10 = -9, with 2 and 3 unchanged.
  EXPECT_EQ(loose.transform().localPosition(), (tr::Vec3{-9.f, 2.f, 3.f}));
  EXPECT_EQ(loose.transform().position(), (tr::Vec3{1.f, 2.f, 3.f}));
  root.setParent(&loose);  // would be a cycle: refused
  EXPECT_EQ(root.parent(), nullptr);
}

namespace {

// An operation reached from outside a frame (the drive protocol, an advert's callback) that
// reloads its own scene or destroys its own object, then goes on using its own fields.
class Reloader : public tr::WithSurface<Reloader> {
 public:
  static constexpr const char* kType = "Reloader";
  int after = 0;
  void reload() {
    engine().scenes().loadScene("Menu");
    after = 1;  // freed memory if the load ran inside the call
  }
  // Between frames a destroy would act at once; callOperation holds it back until this has
  // returned, so the write to after still lands in a live object.
  void destroySelf() {
    engine().destroy(&gameObject());
    after = 2;
  }
  static void describe(auto& s) {
    s.op("reload", &Reloader::reload);
    s.op("destroySelf", &Reloader::destroySelf);
  }
};

}  // namespace

TEST_F(Scenes, AnOperationCalledOutsideAFrameFinishesBeforeTheLoadOrDestroyItAskedFor) {
  engine.scenes().loadScene("Level");
  auto& r = engine.findAny("LevelRoot")->addComponent<Reloader>();
  // The load frees the component r refers to, so the test asks the Ref afterwards and leaves r
  // alone.
  tr::Ref<Reloader> ref(&r);
  // As an argument nullopt means none was given; as a result it means there was no complaint.
  EXPECT_EQ(tr::callOperation(r, "reload", std::nullopt), std::nullopt);
  EXPECT_FALSE(ref) << "the load happened once the operation returned";
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Menu"}));

  // LevelRoot went when Menu was loaded, so a new one is built for the second half.
  engine.scenes().loadScene("Level");
  auto& d = engine.findAny("LevelRoot")->addComponent<Reloader>();
  EXPECT_EQ(tr::callOperation(d, "destroySelf", std::nullopt), std::nullopt);
  // No tick has run: the destroy took effect as the operation returned.
  EXPECT_EQ(engine.findAny("LevelRoot"), nullptr);
}

namespace {
// Leaves its scene while the scene's objects are still being woken, which changes the set of roots
// in the middle of that pass.
struct KeepsItself : tr::WithSurface<KeepsItself> {
  static constexpr const char* kType = "KeepsItself";
  void awake() override { engine().scenes().dontDestroyOnLoad(gameObject()); }
};
struct Wakes : tr::WithSurface<Wakes> {
  static constexpr const char* kType = "Wakes";
  bool woke = false;
  void awake() override { woke = true; }
};
}  // namespace

TEST(SceneActivation, AnObjectKeptAcrossLoadsAsItWakesLeavesTheOthersToWakeToo) {
  tr::Engine engine;
  Wakes* after = nullptr;
  engine.catalogue().add("Launch", [&](tr::Scene& s) {
    s.createObject("Delegate").addComponent<KeepsItself>();
    // Made after Delegate, so it is next in line when Delegate moves away. A pass that stepped
    // through the shrinking list by index would skip it and woke would stay false.
    after = &s.createObject("Menu").addComponent<Wakes>();
  });
  engine.catalogue().add("Home", [](tr::Scene&) {});
  engine.scenes().loadScene("Launch");
  ASSERT_NE(after, nullptr);
  // Read before the next load, which destroys Menu and leaves this pointer dangling.
  EXPECT_TRUE(after->woke);
  engine.scenes().loadScene("Home");
  EXPECT_NE(engine.find("Delegate"), nullptr);
  EXPECT_EQ(engine.find("Menu"), nullptr);
}

// A walk sees the tree as it was when it began: objects made during it wait for the next walk,
// and an object destroyed during it (outside a frame, where a destroy is otherwise at once)
// stays whole until the walk is over, nested walks included.
TEST_F(Scenes, TheTreeIsGuardedWhileItIsWalked) {
  engine.scenes().loadScene("Level");
  tr::GameObject& root = *engine.findAny("LevelRoot");
  tr::ObjectRef hidden(engine.findAny("Hidden"));
  std::vector<std::string> seen;
  engine.forEachObject([&](tr::GameObject& o) {
    seen.push_back(o.name());
    // Both changes are made on the first visit, while Hidden is still ahead in the walk.
    if (&o == &root) {
      engine.createObject("Made", &root);
      engine.destroy(hidden.get());
      EXPECT_TRUE(hidden) << "a destroy waits for the walk's end";
      int inner = 0;
      engine.forEachObject([&](tr::GameObject&) { ++inner; });
      // LevelRoot, Hidden, whose destroy is still pending, and Made. The end of this inner walk
      // must not carry out the destroy, since the outer one has yet to visit Hidden.
      EXPECT_EQ(inner, 3) << "a nested walk starts from the tree as it stands now";
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"LevelRoot", "Hidden"}));
  EXPECT_FALSE(hidden) << "the walk over, the destroy took effect";
  seen.clear();
  engine.forEachObject([&](tr::GameObject& o) { seen.push_back(o.name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"LevelRoot", "Made"}));
}
