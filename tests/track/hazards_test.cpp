// SPDX-License-Identifier: MIT
// The road hazards: whether each is armed, and what it does once set off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../support/recorder.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/audio_switches.h"
#include "run_state/run_state.h"
#include "track/hazards/hazard_table.h"
#include "track/roll_stone.h"

namespace {

// Lays out a small scene with all three hazards and drives RollStone in it without a real level. A
// test stores its odds first, then calls car(), which builds the scene and runs the frame in which
// hazards arm, then uses touch() to set one off, and clear() before another car(). The object
// pointers are refilled by each car() and must not be used after clear(). The store is declared
// before the binding because the binding is made from it, and members are destroyed in reverse
// order.
struct Hazards : ::testing::Test {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  test::EngineFixture f;
  const LevelTable table = loadLevelTable();
  tr::GameObject* stoneVolume = nullptr;
  tr::GameObject* stone = nullptr;
  std::vector<tr::GameObject*> fallVolumes, trees;
  tr::GameObject* busVolume = nullptr;
  tr::GameObject* bus = nullptr;
  tr::GameObject* busStop = nullptr;

  tr::GameObject& object(const std::string& name, tr::GameObject* parent = nullptr) {
    return f.scene().createObject(name, parent);
  }
  // Volumes and the bus begin inactive, so one found active later was switched on by an armed
  // hazard.
  tr::GameObject& off(const std::string& name, tr::GameObject* parent) {
    tr::GameObject& o = object(name, parent);
    o.setActive(false);
    return o;
  }
  // The hazard groups as a level lays them out, and a car carrying the switch.
  RollStone& car(int level) {
    // The level is given both as the stored number and as the run state's row, and both are set
    // before the component exists, so its first frame already finds them.
    store->setInt("LevelNo", level);
    runState() = RunState{};  // a fresh run, as the game scene's start makes one
    runState().level = table.level(level);
    tr::GameObject& stoneTriggers = object("StoneTriggers");
    stoneVolume = &off("Roll", &object("Group0", &stoneTriggers));
    tr::GameObject& stones = object("Stones");
    stone = &object("Stone", &stones);
    stone->transform().setPosition({0.f, 5.f, 0.f});
    // Kinematic, the stone hangs at height 5 until something frees it. A later height below 5
    // therefore shows that physics has taken over.
    stone->addComponent<tr::Rigidbody>({.isKinematic = true});
    stone->addComponent<tr::Collider>({.shape = tr::SphereShape{1.f}});
    tr::GameObject& treeTriggers = object("TreeTriggers");
    tr::GameObject& treeGroup = object("Group0", &treeTriggers);
    tr::GameObject& spots = object("TreeSpots");
    fallVolumes.clear();
    trees.clear();
    // Volume i and tree i belong together: the tests use the one index from randomno() for both
    // lists, so the two must be filled in step.
    for (int i = 0; i < 3; ++i) {
      fallVolumes.push_back(&off("Fall", &treeGroup));
      trees.push_back(&object("Tree", &object("Spot", &spots)));
    }
    tr::GameObject& busTriggers = object("BusTriggers");
    busVolume = &off("Bus", &object("Group0", &busTriggers));
    bus = &off("TheBus", nullptr);
    busStop = &object("BusStop");
    // Tests start the bus at x 0.5, which makes the crossing 60 units long: two seconds, or 120
    // frames, at 30 units a second.
    busStop->transform().setPosition({60.5f, 0.f, 0.5f});
    tr::GameObject& c = object("Car");
    auto& r = c.addComponent<RollStone>();
    r.surprizeTriggerPosition = &stoneTriggers;
    r.surprizeStones = {&stones};
    r.surprizeTriggerPositionTree = &treeTriggers;
    r.surprizeTree = {&spots};
    r.surprizeTriggerPositionBus = &busTriggers;
    r.rollingBus = bus;
    r.busdestPoint = busStop;
    // Arming is decided within this frame, so callers can ask stoneArmed() and its like as soon as
    // car() returns. Odds and seeds set after this call come too late.
    f.frames(1);
    return r;
  }
  void clear() {
    // The roots are copied first, so the loop does not walk the scene's own list while objects are
    // being destroyed.
    for (const auto& root : std::vector(f.scene().roots().begin(), f.scene().roots().end())) {
      f.engine.destroy(root);
    }
    f.frames(1);
  }
  // What a touched volume with `tag` tells the car.
  static void touch(RollStone& r, tr::GameObject& volume, const char* tag) {
    // The handler is called directly, not through physics, so positions and overlap do not matter
    // and each call counts as one entry. A collider is added only on the first touch of an object
    // and reused after that.
    volume.setTag(tag);
    auto* c = volume.getComponent<tr::Collider>();
    if (!c) c = &volume.addComponent<tr::Collider>();
    r.onTriggerEnter(*c);
  }
};

// One stored text with the inclusive range of armed runs it must give; equal bounds mean that
// chance plays no part.
struct Odds {
  const char* stored;
  int armedMin, armedMax;  // of 60 seeded runs
};

}  // namespace

TEST_F(Hazards, TheStoredProbabilityArmsByItsTextOnEachHazardsOwnLevels) {
  // Stone on 2 ("MOUNTAIN"), tree on 9 ("CITY"), bus on 6 ("COUNTRY"): the keys are crossed on
  // purpose, as the remote configuration fills them.
  struct HazardCase {
    int level;
    const char* key;
    int which;  // 0 stone, 1 tree, 2 bus
  };
  // The match is on text, not on value: "0.5" is an even chance, while "0.50" arms every time,
  // just like "0.7". For an even chance about 30 of 60 runs are expected, and 18 to 42 leaves
  // roughly three standard deviations either way.
  const Odds odds[] = {{"0", 0, 0},   {"", 18, 42},    {"0.5", 18, 42},
                       {"1", 60, 60}, {"0.7", 60, 60}, {"0.50", 60, 60}};
  for (HazardCase h :
       {HazardCase{2, "MOUNTAIN", 0}, HazardCase{9, "CITY", 1}, HazardCase{6, "COUNTRY", 2}}) {
    for (const Odds& o : odds) {
      store->setString(h.key, o.stored);
      int armed = 0;
      for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // Seeded before car(), because the draw is made inside it. Fixed seeds give the same count
        // on every run, so the ranges cannot fail now and then.
        f.engine.random().seed(seed);
        RollStone& r = car(h.level);
        const bool on = h.which == 0 ? r.stoneArmed() : h.which == 1 ? r.treeArmed() : r.busArmed();
        if (on) ++armed;
        // Armed means its volume is live (and the bus is out); off means nothing is.
        const bool volumeOn =
            h.which == 0   ? stoneVolume->activeSelf()
            : h.which == 1 ? fallVolumes[static_cast<std::size_t>(r.randomno())]->activeSelf()
                           : busVolume->activeSelf() && bus->activeSelf();
        EXPECT_EQ(volumeOn, on);
        clear();
      }
      EXPECT_GE(armed, o.armedMin) << h.key << " = \"" << o.stored << "\"";
      EXPECT_LE(armed, o.armedMax) << h.key << " = \"" << o.stored << "\"";
    }
    store->setString(h.key, "");
  }
}

TEST_F(Hazards, OnOtherLevelsNothingIsArmedWhateverTheOdds) {
  // With "1" a hazard is sure to arm on its own levels, so whatever stays off here does so because
  // of the level and not by luck.
  for (const char* key : {"MOUNTAIN", "CITY", "COUNTRY"}) store->setString(key, "1");
  for (int level : {1, 3, 4, 10, 30}) {
    RollStone& r = car(level);
    EXPECT_FALSE(r.stoneArmed() || r.treeArmed() || r.busArmed()) << level;
    EXPECT_FALSE(stoneVolume->activeSelf() || busVolume->activeSelf() || bus->activeSelf());
    for (auto* v : fallVolumes) EXPECT_FALSE(v->activeSelf());
    clear();
  }
}

TEST_F(Hazards, TheRollVolumeSetsTheStoneFree) {
  store->setString("MOUNTAIN", "1");
  RollStone& r = car(11);
  ASSERT_TRUE(r.stoneArmed());
  EXPECT_EQ(r.rollingstone.get(), stone);
  touch(r, *stoneVolume, "Roll");
  // Checked before another frame runs: the touch itself frees the stone.
  EXPECT_FALSE(stone->getComponent<tr::Rigidbody>()->isKinematic());
  f.frames(30);
  EXPECT_LT(stone->transform().position().y, 5.f) << "it moves under physics now";
}

TEST_F(Hazards, TheTreeFallsInTwoHundredSeventyFramesToItsFinalPose) {
  store->setString("CITY", "1");
  RollStone& r = car(13);
  ASSERT_TRUE(r.treeArmed());
  tr::GameObject* tree = r.rollingtree.get();
  ASSERT_EQ(tree, trees[static_cast<std::size_t>(r.randomno())]);
  tree->transform().setLocalEulerAngles({270.f, 270.f, 0.f});  // standing
  touch(r, *fallVolumes[static_cast<std::size_t>(r.randomno())], "fall");
  touch(r, *fallVolumes[static_cast<std::size_t>(r.randomno())], "fall");  // once only
  // The counter reads one more than the frames run since the touch, so 268 frames give 269 and the
  // tree is not down yet. Two more frames leave it at 270, where it stops. Had the second touch
  // started another fall, these numbers would not hold.
  f.frames(268);
  EXPECT_FALSE(runState().isTreeCompletelyfall);
  EXPECT_EQ(r.fallFrames(), 269.f);
  f.frames(2);
  EXPECT_EQ(r.fallFrames(), 270.f);
  EXPECT_TRUE(runState().isTreeCompletelyfall);
  const tr::Vec3 e = tree->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 20.f, 0.01f);
  EXPECT_NEAR(e.y, 270.f, 0.01f);
  // An angle just under a full turn is as good as zero: 359.995 becomes 539.995, then 179.995,
  // then -0.005. Compared directly, it would miss by almost 360.
  EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0.f, 0.01f);
  // The run state is shared by the whole test program, so the flag is put back for whichever test
  // comes next.
  runState().isTreeCompletelyfall = false;
}

TEST_F(Hazards, TheBusCrossesToItsStopAndGoesOrStopsForGoodWhenTouched) {
  store->setString("COUNTRY", "1");
  for (bool touched : {false, true}) {
    RollStone& r = car(16);
    ASSERT_TRUE(r.busArmed());
    bus->transform().setPosition({0.5f, 0.f, 0.5f});
    f.frames(30);
    EXPECT_EQ(bus->transform().position().x, 0.5f) << "waits for its volume";
    touch(r, *busVolume, "Bus");
    f.frames(30);  // half a second at 30 units a second
    // From 0.5, half a second at 30 units a second gives 15.5. The tolerance is a little more than
    // the 0.5 units covered in one frame.
    EXPECT_NEAR(bus->transform().position().x, 15.5f, 0.6f);
    if (touched) {
      // Here the volume touched is the bus itself, under its collision tag, and that is what halts
      // it about a quarter of the way across.
      touch(r, *bus, "CarCollision1");
      const tr::Vec3 at = bus->transform().position();
      f.frames(60);
      EXPECT_EQ(bus->transform().position(), at);
      EXPECT_TRUE(bus->activeSelf()) << "a touched bus stays where it was";
    } else {
      // With the 30 frames before, this makes 120, just the time that the 60 units take.
      f.frames(90);
      EXPECT_FALSE(bus->activeSelf()) << "gone at its stop";
      EXPECT_GT(bus->transform().position().x, 59.f);
    }
    clear();
  }
}

TEST_F(Hazards, AnArmedHazardWithoutItsObjectsStaysIdleAndSaysSo) {
  store->setString("MOUNTAIN", "1");
  store->setString("COUNTRY", "1");
  std::vector<std::string> lines;
  // The lambda captures nothing, so it reaches the list through a static pointer. That pointer
  // leads to a local vector, which is why the previous sink must be restored before the test
  // returns.
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  auto previous =
      tr::log::setSink([](std::string_view, std::string_view l) { sink->emplace_back(l); });
  for (int level : {2, 12}) {
    store->setInt("LevelNo", level);
    runState().level = table.level(level);
    auto& r = object("Car").addComponent<RollStone>();  // no groups at all
    f.frames(60);
    EXPECT_FALSE(r.stoneArmed() || r.busArmed());
    clear();
  }
  tr::log::setSink(previous);
  // One line for each level although each ran 60 frames: the complaint is made once, not on every
  // frame. The order follows the loop, level 2 for the stone and then level 12 for the bus.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("stone"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("bus"), std::string::npos) << lines[1];
}

TEST_F(Hazards, EveryLevelHidesAKindOfTheTableOnALevelOfItsEnvironment) {
  std::map<std::string_view, int> levels;
  for (int n = 1; n <= table.count(); ++n) {
    const LevelRules& row = table.level(n);
    // A level may hide nothing; only a name that is given has to be in the table.
    if (row.hazard.empty()) continue;
    const hazards::HazardKind* kind = hazards::hazardNamed(row.hazard);
    ASSERT_TRUE(kind) << "level " << n << " hides \"" << row.hazard << "\"";
    EXPECT_EQ(kind->environment, row.env()) << "level " << n;
    ++levels[kind->name];
  }
  for (const hazards::HazardKind& kind : hazards::hazardTable()) {
    // Indexing the map adds a zero for a kind that no level named, so such a kind fails here with
    // its name.
    EXPECT_GT(levels[kind.name], 0) << kind.name << " is hidden by no level";
  }
}

TEST_F(Hazards, ALevelThatNamesNoHazardOfTheGameArmsNothingAndSaysSo) {
  for (const char* key : {"MOUNTAIN", "CITY", "COUNTRY"}) store->setString(key, "1");
  std::vector<std::string> lines;
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  auto previous =
      tr::log::setSink([](std::string_view, std::string_view l) { sink->emplace_back(l); });
  // A copy is changed, so the table stays as loaded. The row is still that of level 2, the number
  // the message must give.
  LevelRules row = table.level(2);
  row.hazard = "meteor";
  runState().level = row;
  auto& r = object("Car").addComponent<RollStone>();
  f.frames(2);
  tr::log::setSink(previous);
  EXPECT_FALSE(r.stoneArmed() || r.treeArmed() || r.busArmed());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("level 2 hides \"meteor\""), std::string::npos) << lines[0];
}

TEST_F(Hazards, TheBusSoundsItsHornAsItSetsOffAndHalfwayAndTheTreeCreaksThenCrashes) {
  store->setString("COUNTRY", "1");
  RollStone& r = car(16);
  ASSERT_TRUE(r.busArmed());
  auto& horn = bus->addComponent<tr::AudioSource>();
  bus->transform().setPosition({0.5f, 0.f, 0.5f});
  touch(r, *busVolume, "Bus");
  f.frames(2);
  EXPECT_EQ(horn.plays(), 1) << "as it sets off";
  f.frames(30);  // at 15.5 of its 60 to go
  EXPECT_EQ(horn.plays(), 1);
  f.frames(45);  // past halfway
  EXPECT_EQ(horn.plays(), 2);
  // The frames since the touch now add up to 107, about 53 of the 60 units. The bus is still on
  // its way, past the halfway mark at 30, and has not sounded a third time.
  f.frames(30);
  EXPECT_EQ(horn.plays(), 2) << "twice in all";
  clear();

  store->setString("CITY", "1");
  for (bool sound : {true, false}) {
    // With sound off the clip must stay unset as well, not merely unplayed, so the checks below
    // read both.
    audioSwitches().sound = sound;
    RollStone& t = car(13);
    ASSERT_TRUE(t.treeArmed());
    auto& fall = t.rollingtree->addComponent<tr::AudioSource>();
    touch(t, *fallVolumes[static_cast<std::size_t>(t.randomno())], "fall");
    f.frames(2);
    EXPECT_EQ(fall.plays(), sound ? 1 : 0);
    EXPECT_EQ(fall.clip, sound ? "TreeCreak" : "");
    // Together with the two frames above this passes the 270 that the fall takes, so the landing
    // is included.
    f.frames(270);
    EXPECT_EQ(fall.plays(), sound ? 2 : 0);
    EXPECT_EQ(fall.clip, sound ? "TreeCrash" : "") << "as it lands";
    runState().isTreeCompletelyfall = false;
    clear();
  }
  // The loop leaves the shared switch off; it is turned on again for later tests.
  audioSwitches().sound = true;
}

// The bus made here is a local object that hides the fixture's pointer of the same name, and car()
// is not used. BusEngine is told nothing about driving: the test only moves the object or leaves
// it, and the engine's state has to follow.
TEST_F(Hazards, AStandingBusIdlesWithItsEngineRunningAndRidesStillOnceItDrives) {
  tr::GameObject& bus = object("Bus");
  tr::GameObject& shell = object("Shell", &bus);
  shell.transform().setLocalPosition({0.f, 0.2f, 0.f});
  auto& engine = bus.addComponent<BusEngine>();
  engine.body = &shell;
  engine.tailpipe = {0.8f, 0.4f, -5.6f};
  for (int i = 0; i < 3; ++i) {
    tr::GameObject& p = object("Exhaust", &bus);
    p.setActive(false);
    engine.puffs.emplace_back(p);
  }
  auto heights = [&](int frames) {
    std::vector<float> ys;
    for (int i = 0; i < frames; ++i) {
      f.frames(1);
      ys.push_back(shell.transform().localPosition().y);
    }
    return ys;
  };
  // Standing: the shell trembles a little about where it was built, and the exhaust puffs.
  const std::vector<float> idle = heights(30);
  EXPECT_TRUE(engine.running());
  const auto [lo, hi] = std::minmax_element(idle.begin(), idle.end());
  EXPECT_GT(*hi - *lo, 0.01f);
  EXPECT_LT(*hi - *lo, 0.05f);
  // The middle of the swing must lie at the built height of 0.2, so the shell trembles about its
  // place and does not creep away from it.
  EXPECT_NEAR((*hi + *lo) / 2.f, 0.2f, 0.01f);
  for (const tr::ObjectRef& p : engine.puffs) {
    EXPECT_TRUE(p->activeSelf());
    EXPECT_GE(p->transform().localPosition().y, 0.4f);
    EXPECT_LT(glm::distance(p->transform().localPosition(), engine.tailpipe), 1.2f);
  }
  // Driving: the shell rides still at its own place and the exhaust is gone.
  for (int i = 0; i < 20; ++i) {
    // Half a unit a frame is 30 units a second, the speed of the crossing bus. The exact
    // comparison on each frame allows no leftover tremble, not even on the first one that moves.
    bus.transform().setPosition(bus.transform().position() + tr::Vec3(0.5f, 0.f, 0.f));
    f.frames(1);
    EXPECT_EQ(shell.transform().localPosition(), tr::Vec3(0.f, 0.2f, 0.f));
  }
  EXPECT_FALSE(engine.running());
  for (const tr::ObjectRef& p : engine.puffs) EXPECT_FALSE(p->activeSelf());
  // Stopped again (touched by the car, say): the engine idles on.
  heights(5);
  EXPECT_TRUE(engine.running());
}
