// SPDX-License-Identifier: MIT
// Passenger pickup in the game scene: the bay's rules, the boarding order per level, and the
// self-contained walker.
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "track/parking_manager.h"

using test::GameSceneFixture;

namespace {

// Holds the running scene in a pointer so that one test can launch several levels in turn.
// References taken from the scene, such as car() or first(), end with the next play() and must be
// fetched again.
struct Pickup : ::testing::Test {
  std::unique_ptr<GameSceneFixture> g;

  void play(int level) {
    // The old scene is destroyed before the new one is built. Without this, make_unique would
    // construct the second scene while the first was still alive.
    g.reset();
    g = std::make_unique<GameSceneFixture>(GameSceneFixture::Launch{.level = level});
    // Gets past the help panel by hand and switches the countdown object on, so that each test
    // begins half a second into play.
    g->manager().helppanalshowornot();
    g->object("HelpPanel").setActive(false);
    g->object("TimeManager").setActive(true);
    g->seconds(0.5f);
  }
  tr::GameObject& car() { return g->object("Car0"); }
  parkingManager& pickup() { return *car().getComponent<parkingManager>(); }
  tr::GameObject& bay() { return *runState().parkingObj.get(); }
  // Averages the positions of the bay's children. The fixed divisor means the bay must have
  // exactly four of them, or the point drifts off the middle.
  tr::Vec3 bayCentre() {
    tr::Vec3 c(0.f);
    for (const auto& corner : bay().children()) c += corner->transform().position();
    return c / 4.f;
  }
  // Stops the car in the middle of the bay and lets it settle.
  void stopInBay(float settle = 1.5f) {
    const tr::Vec3 at = bayCentre();
    // Only x and z come from the bay. The height is set to 0.6 whatever the height of the corners,
    // and the car's heading is reset too.
    car().getComponent<tr::Rigidbody>()->teleport({at.x, 0.6f, at.z}, tr::math::identity());
    g->seconds(settle);
  }
  tr::GameObject* first() { return runState().passengerObj.get(); }
  tr::GameObject* second() { return runState().passengerSecondObj.get(); }
  // A missing animator counts as not walking.
  bool walking(const tr::Ref<tr::Animator>& a) { return a && a->getBool("isWalking"); }
  // Seconds until the passenger counts as in the car, at most `limit`.
  float untilBoarded(float limit) {
    // Polls in steps of a tenth of a second, so the result can be late by one step. Running out of
    // time is not reported as a failure: callers have to check isPassengerInCar themselves.
    float t = 0.f;
    while (!g->manager().isPassengerInCar && t < limit) {
      g->seconds(0.1f);
      t += 0.1f;
    }
    return t;
  }
};

}  // namespace

TEST_F(Pickup, ThreeOfTheFourBayVolumesNeverStartTheBoarding) {
  // Each pass starts a new scene with another corner switched off, so the other three are active
  // every time. Four seconds is well past the wait of about one second between a match and the
  // first step.
  for (int missing = 0; missing < 4; ++missing) {
    play(5);
    bay().child(static_cast<std::size_t>(missing))->setActive(false);
    const tr::Vec3 waiting = first()->transform().position();
    stopInBay(4.f);
    EXPECT_FALSE(pickup().positionMatched()) << "corner " << missing + 1 << " missing";
    EXPECT_EQ(first()->transform().position(), waiting);
    EXPECT_TRUE(g->on("AccWithBack")) << "the controls stay";
  }
}

TEST_F(Pickup, OnlyAStandstillInXAndZStartsTheBoarding) {
  // The rule reads the controller's car velocity; a stand-in body holds the velocity under test.
  struct Case {
    tr::Vec3 velocity;
    bool boards;
  };
  // A thousandth of a unit a second in x or in z is enough to block the match, while half a unit a
  // second in y is not.
  for (Case c : {Case{{0.001f, 0.f, 0.f}, false}, Case{{0.f, 0.f, -0.001f}, false},
                 Case{{0.f, 0.5f, 0.f}, true}, Case{{0.f, 0.f, 0.f}, true}}) {
    play(5);
    tr::GameObject& standIn = g->engine.createObject("StandIn");
    // The body hangs 50 units above the bay and has no gravity, which keeps it clear of the real
    // car parked below.
    standIn.transform().setPosition(bayCentre() + tr::Vec3(0.f, 50.f, 0.f));
    auto& rb = standIn.addComponent<tr::Rigidbody>({.useGravity = false});
    standIn.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.f, 1.f, 1.f}}});
    auto& v = standIn.addComponent<tr::CarController>();
    v.freezeWhenStill = v.freezeWhenInactive = false;
    g->seconds(0.1f);
    // From here the rule reads this controller's velocity, while the real car still supplies the
    // position in the bay.
    g->manager().vehicleController = &v;
    rb.setVelocity(c.velocity);
    stopInBay(0.f);
    for (int i = 0; i < 30; ++i) {
      // The velocity is written again before every tick, so nothing a physics step does to it
      // carries over. The 30 ticks make half a second.
      rb.setVelocity(c.velocity);
      g->engine.tick(1.f / 60.f);
    }
    EXPECT_EQ(pickup().positionMatched(), c.boards)
        << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
  }
}

TEST_F(Pickup, TheCarIsHeldAndThePassengerWalksASecondLaterAtAFifthOfAUnitASecond) {
  play(5);
  const tr::Vec3 waiting = first()->transform().position();
  const tr::Quat facing = first()->transform().rotation();
  stopInBay(0.f);
  int frames = 0;
  // Ticks single frames so that the match is caught on the frame it happens, because the 0.9 and
  // 0.2 second waits below are counted from it. The cap of 180 frames is three seconds.
  while (!pickup().positionMatched() && frames < 180) {
    g->engine.tick(1.f / 60.f);
    ++frames;
  }
  ASSERT_TRUE(pickup().positionMatched());
  EXPECT_FALSE(g->on("AccWithBack"));
  EXPECT_FALSE(g->on("AccWithRev"));
  EXPECT_TRUE(car().getComponent<tr::Rigidbody>()->isKinematic()) << "the car is pinned";
  g->seconds(0.9f);
  EXPECT_EQ(first()->transform().position(), waiting) << "not before the look-back";
  EXPECT_FALSE(runState().passengerReverseCamera);
  // Now 1.1 seconds after the match, so the one-second delay is bracketed between this check and
  // the one at 0.9.
  g->seconds(0.2f);
  EXPECT_TRUE(runState().passengerReverseCamera);
  EXPECT_TRUE(walking(runState().anim));
  const tr::Vec3 from = first()->transform().position();
  g->seconds(2.f);
  // Two seconds at 0.2 units a second is 0.4 units.
  EXPECT_NEAR(glm::length(first()->transform().position() - from), 0.4f, 0.03f);
  EXPECT_LT(tr::math::angleBetween(first()->transform().rotation(), facing), 0.01f)
      << "the bay's passengers keep their orientation";

  // In the car, and a second later driving on.
  untilBoarded(20.f);
  ASSERT_TRUE(g->manager().isPassengerInCar);
  EXPECT_FALSE(first()->activeSelf());
  g->seconds(1.1f);
  EXPECT_FALSE(runState().passengerReverseCamera);
  EXPECT_TRUE(g->on("AccWithBack"));
  EXPECT_FALSE(car().getComponent<tr::Rigidbody>()->isKinematic());
}

TEST_F(Pickup, LevelSixBoardsBothPassengersOneAfterTheOther) {
  play(6);
  ASSERT_TRUE(first()->activeSelf());
  ASSERT_TRUE(second()->activeSelf());
  stopInBay();
  float t = 0.f;
  // The first passenger's object going inactive is the sign that he has boarded. The manager's
  // flag can't serve here, since it must stay false until the second one is in as well.
  while (first()->activeSelf() && t < 20.f) {
    g->seconds(0.1f);
    t += 0.1f;
  }
  ASSERT_FALSE(first()->activeSelf()) << "the first one went in";
  EXPECT_FALSE(g->manager().isPassengerInCar) << "the second one is still outside";
  EXPECT_TRUE(second()->activeSelf());
  untilBoarded(20.f);
  EXPECT_TRUE(g->manager().isPassengerInCar);
  EXPECT_FALSE(second()->activeSelf());
  EXPECT_TRUE(walking(runState().anim1));
}

TEST_F(Pickup, LevelTwentyFourUsesOnlyTheSecondPassenger) {
  play(24);
  EXPECT_EQ(pickup().pickupLevelNo(), 2);
  EXPECT_FALSE(first()->activeSelf());
  ASSERT_TRUE(second()->activeSelf());
  const tr::Vec3 firstAt = first()->transform().position();
  stopInBay();
  untilBoarded(20.f);
  EXPECT_TRUE(g->manager().isPassengerInCar);
  EXPECT_FALSE(first()->activeSelf());
  // An unmoved position shows that the hidden first passenger was not walked to the car unseen.
  EXPECT_EQ(first()->transform().position(), firstAt);
  EXPECT_FALSE(second()->activeSelf());
}

TEST_F(Pickup, OtherLevelsShowNoPassengerBayOrDestination) {
  for (int level : {1, 4, 7, 16}) {
    play(level);
    for (tr::GameObject* o :
         {first(), second(), runState().destinationObj.get(), runState().parkingObj.get()}) {
      ASSERT_NE(o, nullptr);
      // Checks the whole parent chain, so an object hidden through its parent passes too. The
      // objects must still exist, which is why null is ruled out first.
      EXPECT_FALSE(o->activeInHierarchy()) << level << " " << o->name();
    }
  }
}

TEST_F(Pickup, TheWalkerStartsAfterTwoSecondsAtOneUnitASecondRidesAndWalksOnWhenDelivered) {
  play(8);
  tr::GameObject& walker = g->engine.createObject("Walker");
  // The component sits on the parent, so the person can be switched off and on without touching
  // the object that runs the walk.
  tr::GameObject& person = g->engine.createObject("Person", &walker);
  const tr::Vec3 carAt = car().transform().position();
  person.transform().setPosition(carAt + tr::Vec3(6.f, 0.f, 0.f));
  person.setActive(false);
  tr::GameObject& drop = g->engine.createObject("Drop");
  drop.transform().setPosition(carAt + tr::Vec3(-20.f, 0.f, 0.f));
  auto& w = walker.addComponent<passengerManager>();
  w.passengerObj = &person;
  w.gameManagerObj = &g->object("GameSceneManager");
  w.destinationObj = &drop;
  g->seconds(1.9f);
  EXPECT_FALSE(person.activeSelf());
  g->seconds(0.2f);
  EXPECT_TRUE(person.activeSelf());
  const float left = glm::length(person.transform().position() - carAt);
  g->seconds(1.f);
  // Compares distances to the car rather than positions, so the unit walked in this second has to
  // be toward the car.
  EXPECT_NEAR(left - glm::length(person.transform().position() - carAt), 1.f, 0.05f);
  EXPECT_GT(
      glm::dot(person.transform().forward(), glm::normalize(carAt - person.transform().position())),
      0.3f)
      << "it turns toward the car";
  g->seconds(6.f);
  EXPECT_TRUE(g->manager().isPassengerInCar);
  EXPECT_FALSE(person.activeSelf());
  g->manager().setPassengerReachedDestination();
  g->seconds(2.f);
  EXPECT_TRUE(person.activeSelf());
  // The drop lies 20 units from where the car stood, so a person let out there must have walked
  // more than one unit toward it to be under 19.
  EXPECT_LT(glm::length(person.transform().position() - drop.transform().position()), 19.f);
}
