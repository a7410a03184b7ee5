// The failure rules on the player's car in the game scene: zones, the stone, traffic and the bus,
// the tree, the red light; contacts after the finish.
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "../support/scripted_ads.h"
#include "app_shell/app_delegate.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "track/game_over_controller.h"
#include "track/traffic_collision.h"

using test::GameSceneFixture;

namespace {

struct Failures : ::testing::Test {
  std::unique_ptr<GameSceneFixture> g;
  std::unique_ptr<test::ScriptedAds> network;  // no video is ever ready: game over, not revive

  void play(int level) {
    g.reset();  // one store bound at a time
    network = std::make_unique<test::ScriptedAds>();
    g = std::make_unique<GameSceneFixture>(GameSceneFixture::Launch{.level = level});
    g->engine.setAdNetwork(network.get());
    tr::GameObject& d = g->engine.createObject("Appdelegate");
    d.addComponent<appDelegate>().initializeAds();
    g->engine.scenes().dontDestroyOnLoad(d);
    g->load({.level = level});
    g->manager().helppanalshowornot();
    g->object("HelpPanel").setActive(false);
    g->object("TimeManager").setActive(true);
    g->seconds(1.f);
  }
  void TearDown() override {
    g.reset();
    runState().levelcompleted = false;
  }
  tr::GameObject& car() { return g->object("Car0"); }
  tr::Vec3 carAt() { return car().transform().position(); }
  // A volume (or a solid block) with `tag` over the car.
  tr::GameObject& at(const char* name, const char* tag, bool trigger = true,
                     tr::Vec3 offset = tr::Vec3(0.f)) {
    tr::GameObject& o = g->engine.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(carAt() + offset);
    o.addComponent<tr::Collider>({.shape = tr::BoxShape{{2.f, 2.f, 2.f}}, .isTrigger = trigger});
    return o;
  }
  // Something solid that falls onto the car's roof.
  tr::GameObject& dropped(const char* name, const char* tag) {
    tr::GameObject& o = at(name, tag, false, {0.f, 2.6f, 0.f});
    o.addComponent<tr::Rigidbody>({.mass = 50.f});
    return o;
  }
  int fails() { return static_cast<int>(g->events("Fail").size()); }
  bool over() { return g->on("GameOverPanel") || g->on("ReviveBtn"); }
  tr::CarController& controller() { return *car().getComponent<tr::CarController>(); }
};

}  // namespace

TEST_F(Failures, AFailureZoneEndsTheRunAtOnceAndLogsOneFail) {
  play(7);
  at("Zone", "GameOverLayer");
  g->seconds(0.1f);
  EXPECT_TRUE(g->on("GameOverPanel"));
  EXPECT_TRUE(runState().progressbutton);
  EXPECT_TRUE(controller().Car_Crashed());
  ASSERT_EQ(fails(), 1);
  const auto p = g->events("Fail")[0].parameters;
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].first, "level");
  EXPECT_EQ(std::get<std::string>(p[0].second), "Level7");
}

TEST_F(Failures, WrongTurnZonesAndTreeVolumesFailNothing) {
  play(9);
  at("Wrong", "WrongTurn");
  at("TreeVolume", "TreeCollide");
  g->seconds(1.f);
  EXPECT_FALSE(over());
  EXPECT_EQ(fails(), 0);
  EXPECT_FALSE(controller().Car_Crashed());
}

TEST_F(Failures, AfterTheFinishEveryHazardReopensTheCompletionPanelAndLogsNothing) {
  struct Case {
    const char* tag;
    bool falls;  // a solid thing that lands on the car, else a volume
  };
  for (Case c : {Case{"GameOverLayer", false}, Case{"GameOverLayer1", true},
                 Case{"CarCollision", false}, Case{"CarCollision1", false}}) {
    play(8);
    runState().levelcompleted = true;
    if (c.falls) {
      dropped("Hazard", c.tag);
    } else {
      at("Hazard", c.tag);
    }
    g->seconds(1.f);
    EXPECT_TRUE(g->on("GameCompletePanel")) << c.tag;
    EXPECT_FALSE(over()) << c.tag;
    EXPECT_EQ(fails(), 0) << c.tag;
    EXPECT_FALSE(runState().progressbutton) << c.tag;
    runState().levelcompleted = false;
  }
}

TEST_F(Failures, AStoneFailsOnceFourTenthsOfASecondAfterItHits) {
  play(2);
  tr::GameObject& stone = dropped("Stone", "GameOverLayer1");
  // It lands on the roof within a few frames; the decision comes 0.4 s (24 frames) later.
  int frames = 0;
  while (!over() && frames < 120) {
    g->engine.tick(1.f / 60.f);
    ++frames;
  }
  EXPECT_GE(frames, 24) << "not before 0.4 s";
  EXPECT_LE(frames, 40);
  EXPECT_FALSE(stone.activeSelf()) << "the stone is taken away";
  EXPECT_EQ(fails(), 1);

  // A second stone in the same scene load is ignored, even after a revive.
  g->manager().successReviveAction();
  g->seconds(0.5f);
  dropped("Stone2", "GameOverLayer1");
  g->seconds(2.f);
  EXPECT_EQ(fails(), 1);
  EXPECT_FALSE(runState().progressbutton);
}

TEST_F(Failures, ASecondTrafficCarInsideTheWindowStartsNoSecondCrash) {
  play(4);
  tr::AudioSource* crash = car().getComponent<TrafficCollision>()->crashSound();
  ASSERT_NE(crash, nullptr);
  tr::ObjectRef first(&at("Traffic1", "CarCollision"));
  g->seconds(0.1f);
  EXPECT_TRUE(runState().istrafficCarCollide);
  EXPECT_FALSE(g->on("AccWithBack")) << "the controls go at once";
  tr::ObjectRef second(&at("Traffic2", "CarCollision", true, {0.f, 0.f, 0.5f}));
  // The pedal comes back on at the end of the crash; meanwhile the second touch hid it again.
  g->seconds(0.2f);
  EXPECT_FALSE(over()) << "the decision waits 0.5 s";
  g->seconds(0.4f);
  EXPECT_TRUE(over());
  EXPECT_EQ(fails(), 1);
  EXPECT_EQ(crash->plays(), 1);
  g->seconds(0.1f);
  EXPECT_FALSE(first) << "the car that was hit is gone";
  EXPECT_TRUE(second);
  EXPECT_TRUE(controller().Car_Crashed());
}

TEST_F(Failures, TheRedLightNoticeShowsForTwoTenthsAndFailsOnlyWhereTheLevelSaysSo) {
  for (int level : {4, 5}) {
    play(level);
    // The lights start red for the player: the first phase is the second cross direction's.
    ASSERT_TRUE(car().getComponent<GameOverController>()->redLight());
    at("StopLine", "TrafficSignalBreak");
    g->seconds(0.05f);
    EXPECT_TRUE(g->on("TrafficSignalBreak")) << level;
    EXPECT_EQ(g->text("RedLightText"), "RED LIGHT!");
    g->seconds(0.3f);
    EXPECT_FALSE(g->on("TrafficSignalBreak")) << "off again though the car stays on the line";
    EXPECT_EQ(over(), level == 5) << level;
    EXPECT_EQ(fails(), level == 5 ? 1 : 0) << level;
  }
  // On green nothing happens.
  play(4);
  g->seconds(5.f);
  at("StopLine", "TrafficSignalBreak");
  g->seconds(0.05f);
  EXPECT_FALSE(g->on("TrafficSignalBreak"));
}

TEST_F(Failures, AStopLineOnALevelWithoutLightsDoesNothing) {
  play(7);
  EXPECT_FALSE(car().getComponent<GameOverController>()->redLight());
  at("StopLine", "TrafficSignalBreak");
  g->seconds(0.5f);
  EXPECT_FALSE(g->on("TrafficSignalBreak"));
}

TEST_F(Failures, AFallingTreeFailsHalfASecondLaterWithoutAFailEventAndNotOnceFallen) {
  for (bool fallen : {false, true}) {
    play(9);
    runState().isTreeCompletelyfall = fallen;
    dropped("Tree", "TreeCollide");
    g->seconds(0.3f);
    EXPECT_FALSE(over());
    g->seconds(0.7f);
    EXPECT_EQ(over(), !fallen) << fallen;
    EXPECT_EQ(runState().progressbutton, !fallen);
    EXPECT_EQ(fails(), 0) << "the tree logs nothing";
    EXPECT_FALSE(controller().Car_Crashed()) << "nor marks the car crashed";
  }
}

TEST_F(Failures, TheDropOffMarkerIsTakenAndThePassengerCountsAsDelivered) {
  play(5);
  tr::GameObject& marker = at("Marker", "DestinationTriggerLayer");
  tr::ObjectRef ref(&marker);
  g->seconds(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(g->manager().isPassengerInCar);
  EXPECT_TRUE(g->manager().hasPassengerReachedDestination);
}
