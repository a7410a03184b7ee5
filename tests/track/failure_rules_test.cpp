// SPDX-License-Identifier: MIT
// The failure rules on the player's car in the game scene: zones, the stone, traffic and the bus,
// the tree, the red light; contacts after the finish.
#include <gtest/gtest.h>

#include <functional>

#include "../support/game_scene.h"
#include "../support/scripted_ads.h"
#include "app_shell/app_delegate.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "track/failure_zone.h"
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
  // A failure zone standing for `cause` over the car.
  tr::GameObject& zone(const char* name, FailCause cause, tr::Vec3 offset = tr::Vec3(0.f)) {
    tr::GameObject& o = at(name, "GameOverLayer", true, offset);
    o.addComponent<FailureZone>().cause = cause;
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

TEST_F(Failures, OneFailureIsDecidedOnceLoggedOnceAndNamedOnItsPanels) {
  // Each case puts several failure volumes on the car at once (and each of the car's own
  // volumes meets every one of them): one decision, one "Fail" at most, and the cause's line.
  struct Case {
    int level;
    const char* line;
    int failEvents;  // the falling tree logs none
    std::function<void(Failures&)> touch;
  };
  const std::vector<Case> cases{
      {7, "You drove into the water.", 1,
       [](Failures& f) {
         f.zone("Lake", FailCause::Water);
         f.zone("Lake2", FailCause::Water, {0.f, -0.5f, 0.5f});
         f.zone("Lake3", FailCause::Water, {0.5f, 0.f, -0.5f});
       }},
      {7, "You fell off the road.", 1,
       [](Failures& f) {
         f.at("Drop", "GameOverLayer");  // a zone that names nothing is a fall
         f.zone("Drop2", FailCause::OffRoad, {0.f, -0.5f, 1.f});
         f.zone("Drop3", FailCause::OffRoad, {0.f, -0.5f, -1.f});
       }},
      {4, "You crashed into another car.", 1,
       [](Failures& f) {
         f.at("Traffic1", "CarCollision");
         f.at("Traffic2", "CarCollision", true, {0.f, 0.f, 0.5f});
       }},
      {6, "You were hit by the bus.", 1,
       [](Failures& f) {
         f.at("Bus", "CarCollision1");
         f.at("BusRear", "CarCollision1", true, {0.f, 0.f, -0.5f});
       }},
      {2, "A rolling stone hit you.", 1,
       [](Failures& f) {
         f.dropped("Stone", "GameOverLayer1");
         f.dropped("Stone2", "GameOverLayer1").transform().translate({0.6f, 0.4f, 0.f});
       }},
      {9, "A falling tree hit you.", 0, [](Failures& f) { f.dropped("Tree", "TreeCollide"); }},
      // The lights start red for the player; the notice's zone sits on the car.
      {5, "You ran a red light.", 1,
       [](Failures& f) {
         f.at("StopLine", "TrafficSignalBreak");
         f.at("StopLine2", "TrafficSignalBreak", true, {0.f, 0.f, 0.5f});
       }},
      {8, "The countdown ran out before the finish.", 1,
       [](Failures& f) { f.g->object("TimerText").getComponent<tr::Text>()->text = "00:01"; }},
  };
  for (bool video : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line) + (video ? " (video ready)" : " (no video)"));
      play(c.level);
      network->video.loaded = video;
      const int askedBefore = network->video.asked;
      c.touch(*this);
      for (int frame = 0; frame < 240 && !over(); ++frame) g->engine.tick(1.f / 60.f);
      ASSERT_TRUE(over());
      EXPECT_EQ(g->on("ReviveBtn"), video);
      EXPECT_EQ(g->text(video ? "ReviveCauseText" : "GameOverCause"), c.line);
      // The offer runs out into the game-over menu, which names the same cause.
      g->seconds(2.f);
      EXPECT_TRUE(g->on("GameOverPanel"));
      EXPECT_EQ(g->text("GameOverCause"), c.line);
      EXPECT_EQ(network->video.asked - askedBefore, 1) << "one revive decision";
      EXPECT_EQ(fails(), c.failEvents);
    }
  }
}

TEST_F(Failures, AfterARevivePutsTheCarBackItsNextFailureIsDecidedAndNamedAgain) {
  play(7);
  network->video.loaded = true;
  tr::GameObject& lake = zone("Lake", FailCause::Water);
  g->seconds(0.1f);
  ASSERT_TRUE(g->on("ReviveBtn"));
  g->manager().reviveBtnAction();
  network->video.watchToTheEnd();
  g->engine.destroy(&lake);  // the revive point is where the lake was put
  g->seconds(0.5f);
  ASSERT_FALSE(over());
  network->video.loaded = true;
  zone("Drop", FailCause::OffRoad);
  g->seconds(0.1f);
  EXPECT_TRUE(g->on("ReviveBtn")) << "a second offer";
  EXPECT_EQ(g->text("ReviveCauseText"), "You fell off the road.");
  EXPECT_EQ(fails(), 2);
}
