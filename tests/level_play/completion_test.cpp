// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/game_scene.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run_state/medals.h"
#include "run_state/run_state.h"
#include "track/parking_manager.h"

using test::GameSceneFixture;

namespace {

// A level with its countdown running and the help panel acknowledged, the car ready to drive.
struct LevelRun {
  // Built in the constructor's body and owned here, so the fixture ends with the LevelRun. Tests
  // that loop over cases declare the LevelRun inside the loop and so get a new game for each case.
  std::unique_ptr<GameSceneFixture> g;
  // A `levelOn` of 0 stands for "the same as `level`", which makes the run a first completion.
  // LevelRun r(5, 9) stores 9 instead, so finishing level 5 is a replay.
  explicit LevelRun(int level, int levelOn = 0, std::string scores = VarValue::levelscore) {
    g = std::make_unique<GameSceneFixture>(GameSceneFixture::Launch{.level = level});
    g->store->setInt("LevelOn", levelOn ? levelOn : level);
    g->store->setString("SCOREVALUE", scores);
    g->manager().helppanalshowornot();
    g->object("HelpPanel").setActive(false);
    g->object("TimeManager").setActive(true);
    // This time is on the clock before a test begins to drive. The finish-time test adds the same
    // 1.6 s to its expected times, so the two have to change together.
    g->seconds(1.6f);
  }
  tr::GameObject& car() { return g->object("Car0"); }
  CheckPointManager& handler() { return *car().getComponentInChildren<CheckPointManager>(true); }
  tr::Rigidbody& body() { return *car().getComponent<tr::Rigidbody>(); }
  // The offset is in world axes and the car's rotation is reset, whichever way the named object
  // faces. The object must still be in the scene, because the lookup is dereferenced unchecked and
  // a destination is gone once the car has met it.
  void placeAt(const char* path, tr::Vec3 offset = tr::Vec3(0.f)) {
    body().teleport(g->engine.findAny(path)->transform().position() + offset, tr::math::identity());
  }
  // In the level's final bay, facing the way it is driven into, `back` metres short of its
  // middle.
  tr::GameObject& bay(int level) {
    return *g->engine.findAny(
        ("CheckPoints/Level" + std::to_string(level) + "/ParkingTriggerBay").c_str());
  }
  void placeInBay(int level, float back = 0.f) {
    const tr::Transform& t = bay(level).transform();
    // `back` is taken off along the bay's forward axis, so placeInBay(16, 12.f) leaves
    // alongBay(16) at about -12. The 0.3 lift is on the world's y axis.
    body().teleport(t.position() - t.forward() * back + tr::Vec3(0.f, 0.3f, 0.f), t.rotation());
  }
  float alongBay(int level) {
    const tr::Transform& t = bay(level).transform();
    // Signed distance along the bay's forward axis: negative before the middle, positive beyond
    // it. Sideways offset drops out of the dot product.
    return glm::dot(car().transform().position() - t.position(), t.forward());
  }
  int coins() { return g->store->getInt("COINS"); }
};

}  // namespace

// LevelOn equals the level played, so the score is paid and LevelOn steps from 5 to 6. The handler
// is called directly, with no trigger and no tick in between, so the panel and its texts must be
// ready when the call returns.
TEST(Completion, AFirstCompletionPaysTheLevelsScoreAndOpensTheNext) {
  LevelRun r(5);
  r.handler().ParkingLevelCompletion();
  EXPECT_TRUE(runState().levelcompleted);
  EXPECT_EQ(r.coins(), 2500);
  EXPECT_EQ(r.g->store->getInt("LevelOn"), 6);
  EXPECT_TRUE(r.g->on("GameCompletePanel"));
  EXPECT_TRUE(r.g->on("CoinButtonUI"));
  EXPECT_EQ(r.g->text("CoinsText"), "2500");
  EXPECT_EQ(r.g->text("LevelCompleteText"), "Level 5 Completed");
  EXPECT_FALSE(r.g->on("AccWithBack")) << "the controls go";
  // Asserted, because the next line indexes the first event and an empty list would be read out of
  // bounds.
  ASSERT_EQ(r.g->events("success").size(), 1u);
  EXPECT_TRUE(r.g->events("success")[0].list);
}

// LevelOn is already 9, past level 5, so neither the coins nor LevelOn may move. The completion
// panel still opens; the payout and its coin element are what a replay loses.
TEST(Completion, AReplayPaysNothingAndLeavesTheCoinElementHidden) {
  LevelRun r(5, 9);
  r.handler().ParkingLevelCompletion();
  EXPECT_EQ(r.coins(), 0);
  EXPECT_EQ(r.g->store->getInt("LevelOn"), 9);
  EXPECT_FALSE(r.g->on("CoinButtonUI"));
  EXPECT_TRUE(r.g->on("GameCompletePanel"));
}

TEST(Completion, AMalformedOrShortScoreTableStillPaysAndOpensTheNextLevel) {
  // The last table is valid JSON but has no entry for level 4. A missing entry must therefore fall
  // back to the built-in 2000 just as unreadable text does.
  for (std::string table : {std::string("{broken"), std::string(""),
                            std::string(R"({"levels":[{"level":"l1","score":500}]})")}) {
    LevelRun r(4, 4, table);
    // Just below and short of the destination on the world's z axis, near enough to set off its
    // trigger. The completion here comes through physics within the 0.2 s that follow, not from a
    // direct call.
    r.placeAt("CheckPoints/Level4/Destination", {0.f, -1.f, -1.5f});
    r.g->seconds(0.2f);
    EXPECT_TRUE(runState().levelcompleted) << table;
    EXPECT_EQ(r.coins(), 2000) << table << ": the built-in table pays";
    EXPECT_EQ(r.g->store->getInt("LevelOn"), 5);
    EXPECT_EQ(r.g->engine.findAny("CheckPoints/Level4/Destination"), nullptr);
  }
}

// Stored values a damaged file or a player's tinkering can hold: the coins stop at the top
// instead of wrapping, a negative score never takes coins away, and no sum overflows.
TEST(Completion, StoredValuesAtTheEndsOfIntNeitherWrapNorTakeCoinsAway) {
  const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // Level 5's entry is the built-in 2500 with its sign turned. Paid as stored, it would take 1000
  // coins down to -1500; the expected 3500 shows the built-in amount being used.
  const std::string negative =
      R"({"levels":[{"level":"l1","score":-500},{"level":"l2","score":-1000},)"
      R"({"level":"l3","score":-1500},{"level":"l4","score":-2000},)"
      R"({"level":"l5","score":-2500}]})";
  struct Case {
    int coinsBefore;
    int levelOn;
    std::string scores;
    int coins;
    int levelOnAfter;
  };
  for (const Case& c : {
           // In the first row kMax - 100 + 2500 would pass the top by 2400, so the coins stop at
           // kMax. The kMin row stays in range and gets the plain sum, so a negative balance is
           // kept and not reset. In the last row LevelOn goes up by one from its stored value; it
           // does not jump to 6, though level 5 was played.
           Case{kMax - 100, 5, VarValue::levelscore, kMax, 6},
           Case{kMax, 5, VarValue::levelscore, kMax, 6},
           Case{1000, 5, negative, 3500, 6},  // the built-in table pays instead
           Case{kMin, 5, VarValue::levelscore, kMin + 2500, 6},
           Case{10, kMin, VarValue::levelscore, 10, kMin + 1},  // no level -2147483649 pays
       }) {
    LevelRun r(5, c.levelOn, c.scores);
    r.g->store->setInt("COINS", c.coinsBefore);
    r.handler().ParkingLevelCompletion();
    EXPECT_EQ(r.coins(), c.coins) << c.coinsBefore << " " << c.levelOn;
    EXPECT_EQ(r.g->store->getInt("LevelOn"), c.levelOnAfter);
  }
}

TEST(Completion, TheDestinationBrakesTheCarAlongItsCurveThenOpensThePanel) {
  LevelRun r(4);
  r.placeAt("CheckPoints/Level4/Destination", {0.f, -1.f, -1.5f});
  auto& car = *r.car().getComponent<tr::CarController>();
  std::vector<float> speeds;
  // The destination is met in a physics step; the routine writes one speed a frame after that.
  for (int i = 0; i < 60 && speeds.size() < 34; ++i) {
    r.g->engine.tick(1.f / 60.f);
    // Samples are taken between the completion flag and the panel, so speeds[0] is the first value
    // the routine writes. The limit of 60 ticks lets a car that never completes fail the size
    // check below instead of looping forever.
    if (runState().levelcompleted && !r.g->on("GameCompletePanel")) {
      speeds.push_back(car.ForwardVelocity());
    }
  }
  ASSERT_GE(speeds.size(), 34u);
  // The expected speed is sqrt(x / 10), with x starting at 10 and losing 0.3 a frame. That gives
  // 1.0, then about 0.985, and at k = 33 x is 0.1 and the speed 0.1. One more step would make x
  // negative, which is why there are 34 samples.
  float x = 10.f;
  for (int k = 0; k < 34; ++k) {
    EXPECT_NEAR(speeds[static_cast<std::size_t>(k)], std::sqrt(x / 10.f), 1e-4f) << k;
    x -= 0.3f;
  }
  r.g->seconds(0.1f);
  EXPECT_TRUE(r.g->on("GameCompletePanel"));
  EXPECT_EQ(r.g->text("LevelCompleteText"), "Level 4 Completed");
  EXPECT_FALSE(r.g->store->getString("CheckPoint").empty());
}

TEST(Completion, ACarDrivenThroughTheDestinationAtSpeedStopsJustPastIt) {
  // Level 22 ends a long straight lane.
  LevelRun r(22);
  // Copied: the gate is gone once it is met.
  const tr::Transform& t = r.g->engine.findAny("CheckPoints/Level22/Destination")->transform();
  const tr::Vec3 gate = t.position(), along = t.forward();
  // The car starts 90 m before the gate and 2 m to one side. (along.z, 0, -along.x) is at right
  // angles to `along`, so the side step does not alter the distance to the gate.
  r.body().teleport(
      gate - along * 90.f + tr::Vec3(0.f, -0.9f, 0.f) + tr::Vec3(along.z, 0.f, -along.x) * 2.f,
      t.rotation());
  // The on-screen pedal: the completion hides it, and its input with it.
  r.g->engine.eventSystem().send(*r.g->object("AccWithBack").findChild("Accelerator"),
                                 tr::PointerEventKind::Down, {0.f, 0.f});
  auto& car = *r.car().getComponent<tr::CarController>();
  float speedAtGate = 0.f;
  for (int i = 0; i < 60 * 20 && !runState().levelcompleted; ++i) {
    // Read before the tick, so it ends up holding the speed going into the step that meets the
    // gate, not a speed already set by the braking. The loop gives up after 1200 ticks, which is
    // 20 s.
    speedAtGate = car.ForwardVelocity();
    r.g->engine.tick(1.f / 60.f);
  }
  ASSERT_TRUE(runState().levelcompleted);
  ASSERT_GT(speedAtGate, 15.f) << "the car meets the gate at speed";
  r.g->seconds(3.f);
  // Measured along the gate's forward axis, so the 2 m side step does not count towards the
  // distance.
  const float past = glm::dot(r.car().transform().position() - gate, along);
  EXPECT_LT(past, 6.f) << "the braking curve stops the car, not only its measured speed";
  EXPECT_LT(glm::length(r.body().velocity()), 0.1f);
}

TEST(Completion, LevelTwoOpensTheRatePromptOnceThenThePanel) {
  {
    LevelRun r(2);
    r.handler().ParkingLevelCompletion();  // award and panel, no prompt on the bay path
    // runState() is reached through a free function and not through the fixture, so the flag is
    // put back by hand before the runs below.
    runState().levelcompleted = false;
  }
  // `round` doubles as the stored FirstRate. At 0 the prompt opens in place of the panel, time
  // stops and FirstRate becomes 1; at 1 the prompt is skipped and the panel opens.
  for (int round = 0; round < 2; ++round) {
    LevelRun r(2);
    r.g->store->setInt("FirstRate", round);
    r.placeAt("CheckPoints/Level2/Destination", {0.f, -1.f, -1.5f});
    r.g->seconds(1.5f);
    EXPECT_EQ(r.g->on("RatePopup"), round == 0) << round;
    EXPECT_EQ(r.g->on("GameCompletePanel"), round == 1) << round;
    EXPECT_EQ(r.g->store->getInt("FirstRate"), 1);
    if (round == 0) {
      EXPECT_EQ(r.g->engine.time().timeScale, 0.f);
    }
  }
}

// Level 30 uses a second set of objects whose names end in 1, and the ordinary panel must stay
// closed. The payout works as on other levels, and LevelOn still moves on, to 31.
TEST(Completion, TheLastLevelInABayOpensItsOwnPanelWithItsTexts) {
  LevelRun r(30);
  r.handler().ParkingLevelCompletion();
  EXPECT_TRUE(r.g->on("GameCompletePanel1"));
  EXPECT_FALSE(r.g->on("GameCompletePanel"));
  EXPECT_EQ(r.g->text("LevelCompleteText1"), "Level 30 Completed");
  EXPECT_EQ(r.g->text("CoinsText1"), "15000");
  EXPECT_TRUE(r.g->on("CoinButtonUI1"));
  EXPECT_EQ(r.g->store->getInt("LevelOn"), 31);
}

TEST(CityCheckpoints, ACheckpointCountsOnceUntilTheCarHasLeftIt) {
  LevelRun r(4);
  auto collider = [&](const char* name) {
    return r.g->engine.findAny((std::string("CityCheckPoints/Level4/") + name).c_str())
        ->getComponent<tr::Collider>();
  };
  CheckPointManager& h = r.handler();
  tr::Collider* second = collider("CityCheckPoint1");
  // The trigger methods are called by hand, so the test decides the order of enters and exits
  // without moving the car.
  h.onTriggerEnter(*collider("CityCheckPoint0"));
  EXPECT_EQ(h.arrowIndex, 1);
  EXPECT_EQ(runState().Moving_Car_Index, 1);
  EXPECT_TRUE(r.g->engine.findAny("ArrowPoints/Level4/Arrow1")->activeSelf());
  EXPECT_TRUE(second->gameObject().activeSelf()) << "the next checkpoint comes on";
  EXPECT_EQ(r.g->engine.findAny("CityCheckPoints/Level4/CityCheckPoint0"), nullptr);

  h.onTriggerEnter(*second);  // still inside the first one's volume: not counted
  EXPECT_EQ(h.arrowIndex, 1);
  EXPECT_FALSE(r.g->engine.findAny("ArrowPoints/Level4/Arrow2")->activeSelf());
  // The first checkpoint is already gone, so the exit that allows the next count arrives with the
  // second one's collider. Entering again then takes the index from 1 to 2.
  h.onTriggerExit(*second);
  h.onTriggerEnter(*second);
  EXPECT_EQ(h.arrowIndex, 2);
  EXPECT_EQ(runState().Moving_Car_Index, 2);
  EXPECT_TRUE(r.g->engine.findAny("ArrowPoints/Level4/Arrow2")->activeSelf());
}

TEST(Parking, RollingSlowlyThroughTheBayDoesNotParkStoppingDoes) {
  LevelRun r(16);
  r.placeInBay(16, 12.f);
  auto& car = *r.car().getComponent<tr::CarController>();
  r.g->engine.input().setAxis("Vertical", 0.12f);
  bool sawAllFour = false;
  for (int i = 0; i < 600 && r.alongBay(16) < 6.f; ++i) {
    r.g->engine.tick(1.f / 60.f);
    CheckPointManager& h = r.handler();
    // Proves that the roll was a real trial: at some tick all four flags were set together while
    // the car moved, so the missing completion is not due to a car that missed the bay.
    sawAllFour |= h.coll1 && h.coll2 && h.coll3 && h.coll4;
    EXPECT_FALSE(runState().levelcompleted) << "rolling at " << car.speedKmh();
  }
  EXPECT_TRUE(sawAllFour);
  r.g->engine.input().setAxis("Vertical", 0.f);
  r.placeInBay(16);
  r.g->seconds(1.f);
  EXPECT_TRUE(runState().levelcompleted);
  EXPECT_TRUE(r.g->on("GameCompletePanel"));
}

TEST(DropOff, PassengersWalkAfterTheOneSecondLookBackAndTheLastArrivalCompletes) {
  struct Case {
    int level;
    bool firstWalks, secondWalks;
  };
  // Levels 5, 6 and 24 cover the first passenger alone, both, and the second alone.
  for (Case c : {Case{5, true, false}, Case{6, true, true}, Case{24, false, true}}) {
    LevelRun r(c.level);
    // Boarded, as the pickup leaves them: in the car, their objects hidden.
    r.g->manager().setPassengerInCar();
    // Both are hidden first, so being active at the end shows who was brought out to walk.
    for (tr::GameObject* p : {runState().passengerObj.get(), runState().passengerSecondObj.get()}) {
      p->setActive(false);
    }
    r.placeInBay(c.level);
    // Half a second in, the stop has been noticed but the look back is still running. At 1.5 s it
    // is over and isdelayy is set. The 15 s after that leave time for the walk, and completion
    // waits for it.
    r.g->seconds(0.5f);
    EXPECT_FALSE(r.g->on("AccWithBack")) << c.level << ": the controls go at the stop";
    EXPECT_FALSE(runState().isdelayy) << "still looking back";
    r.g->seconds(1.f);
    EXPECT_TRUE(runState().isdelayy);
    EXPECT_TRUE(r.g->manager().isRev) << "the camera looks back";
    EXPECT_TRUE(runState().passengerReverseCamera);
    r.g->seconds(15.f);
    EXPECT_TRUE(runState().levelcompleted) << c.level;
    EXPECT_TRUE(r.g->on("GameCompletePanel")) << c.level;
    EXPECT_FALSE(r.g->manager().isRev) << "camera forward again";
    EXPECT_EQ(runState().passengerObj->activeSelf(), c.firstWalks) << c.level;
    EXPECT_EQ(runState().passengerSecondObj->activeSelf(), c.secondWalks) << c.level;
    EXPECT_TRUE(r.g->manager().hasPassengerReachedDestination);
  }
}

TEST(Completion, AFinishKeepsItsTimeAndMedalAndThePanelShowsThemAgainstTheBest) {
  const struct {
    float drive;        // seconds on the clock before the finish
    int bestBefore;     // hundredths; 0: never completed
    const char* medal;  // the one shown
    bool newBest;
  } runs[] = {
      {0.f, 0, "GoldMedal", true},        // level 5's 80 s, almost all left
      {0.f, 100, "GoldMedal", false},     // slower than a kept 1.00 s
      {48.f, 0, "SilverMedal", true},     // a little over 40 % left
      {60.f, 9000, "BronzeMedal", true},  // a quarter left, faster than 90 s
  };
  for (const auto& run : runs) {
    LevelRun r(5);
    // A zero leaves the key unset, so a first finish is tested without a stored value.
    if (run.bestBefore) r.g->store->setInt("BestTime_5", run.bestBefore);
    r.g->seconds(run.drive);
    r.handler().ParkingLevelCompletion();
    r.g->seconds(1.f);
    const int kept = r.g->store->getInt("BestTime_5");
    // In the second row this is 1.6 s, or 160 hundredths, slower than the stored 100, so the old
    // best stays. In the last it is 61.6 s, about 6160 against 9000, a new best.
    const float seconds = 1.6f + run.drive;  // the countdown showed as the run began
    if (run.newBest) {
      EXPECT_NEAR(kept, seconds * 100.f, 3.f) << run.drive;
    } else {
      EXPECT_EQ(kept, run.bestBefore);
    }
    for (const char* medal : {"GoldMedal", "SilverMedal", "BronzeMedal"}) {
      EXPECT_EQ(r.g->engine.findAny(medal)->activeSelf(), std::string(medal) == run.medal)
          << run.drive << " " << medal;
    }
    const std::string line = r.g->text("RunTimesText");
    // The first four characters reach down to the whole second, such as "0:49" for 49.6 s, so a
    // few hundredths of difference do not fail the test.
    EXPECT_TRUE(line.starts_with("TIME " + runTimeText(seconds).substr(0, 4))) << line;
    EXPECT_NE(line.find(run.newBest ? "NEW BEST" : "BEST 0:01.00"), std::string::npos) << line;
  }
}
