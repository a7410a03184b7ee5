// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include <cmath>

#include "../support/game_scene.h"
#include "../support/scripted_ads.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

using test::GameSceneFixture;

namespace {
// Loads the game scene with a chosen level, mode and car, then checks what its start and its
// frames leave behind: active objects, texts, stored values, logged events and the car's pose. The
// start tests judge the scene as loaded; the frame tests change a panel, key, run flag or speed
// first and then let the manager react. The last test loads the scene again under an ad delegate
// that outlives the load. textParam gives an empty string for an absent key, and std::get throws
// if the value is not text.
std::string textParam(const tr::AnalyticsEvent& e, const std::string& key) {
  for (const auto& [k, v] : e.parameters) {
    if (k == key) return std::get<std::string>(v);
  }
  return "";
}
}  // namespace

TEST(GameSceneStart, FreeRideFourShowsTheCityAndHidesEverythingOfTheLevelsRules) {
  GameSceneFixture g({.level = 4, .mode = 1});
  EXPECT_TRUE(g.on("CityEnvironment"));
  EXPECT_FALSE(g.on("MountainEnvironment"));
  EXPECT_FALSE(g.on("TrafficCars")) << "free ride 4 leaves the traffic cars off";
  EXPECT_FALSE(g.on("TrafficLights"));
  EXPECT_FALSE(g.on("TimerBtn"));
  // Children count from zero, so child 3 of each group belongs to level 4.
  tr::GameObject& level4 = *g.object("CheckPoints").child(3);
  EXPECT_FALSE(level4.activeSelf());
  EXPECT_FALSE(g.object("ArrowPoints").child(3)->activeSelf());
  EXPECT_FALSE(g.object("CityCheckPoints").child(3)->activeSelf());
  EXPECT_FALSE(g.object("CityWrongPoints").child(3)->activeSelf());
  auto starts = g.events("Start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(textParam(starts[0], "level"), "Level4");
  EXPECT_EQ(g.store->getInt("LastLevel"), 0) << "free ride does not write LastLevel";
  EXPECT_EQ(g.text("HelpText"), "This is free Ride  \r\n\r\n\r\nin City Scene");
  EXPECT_EQ(g.store->getInt("WRONG"), 0) << "free ride does not touch WRONG";
}

// Levels 4 and 6 share the city and its traffic cars but only 4 has lights, and in these rows
// WRONG is 1 in the city and 0 elsewhere. The clock reads minutes and seconds, so 03:10 is 190
// seconds.
TEST(GameSceneStart, LevelModeActivatesTheLevelsSetEnvironmentTrafficAndCountdown) {
  struct Case {
    int level;
    const char* environment;
    bool cars, lights;
    int wrong;
    const char* time;
  };
  for (Case c : {Case{4, "CityEnvironment", true, true, 1, "02:00"},
                 Case{6, "CityEnvironment", true, false, 1, "01:00"},
                 Case{8, "CountryEnvironment", false, false, 0, "00:25"},
                 Case{29, "MountainEnvironment", false, false, 0, "03:10"}}) {
    GameSceneFixture g({.level = c.level, .mode = 2, .car = 3});
    EXPECT_TRUE(g.on(c.environment)) << c.level;
    EXPECT_EQ(g.on("TrafficCars"), c.cars) << c.level;
    EXPECT_EQ(g.on("TrafficLights"), c.lights) << c.level;
    EXPECT_EQ(g.store->getInt("WRONG"), c.wrong) << c.level;
    EXPECT_EQ(g.store->getInt("LastLevel"), c.level);
    EXPECT_EQ(g.text("TimerText"), c.time) << c.level;
    EXPECT_TRUE(g.object("CheckPoints").child(static_cast<std::size_t>(c.level - 1))->activeSelf());
    EXPECT_TRUE(g.on("Car3"));
    EXPECT_FALSE(g.on("Car0"));
    EXPECT_EQ(g.text("LevelNoText"), "Level" + std::to_string(c.level));
    EXPECT_FALSE(g.store->getString("CheckPoint2").empty()) << "the start is the revive point";
  }
}

TEST(GameSceneStart, ObjectiveTextsAreTheGamesOwnToTheSpace) {
  GameSceneFixture four({.level = 4});
  EXPECT_EQ(four.text("HelpText"), "MAKE SURE YOU REACHED  \r\n\r\n\r\nYOUR DESTINATION ON TIME");
  GameSceneFixture seventeen({.level = 17});
  EXPECT_EQ(seventeen.text("HelpText"),
            "MAKE SURE YOU REACHED  \r\n\r\n\r\nYOUR DESTINATION ON TIME ");
  GameSceneFixture one({.level = 1});
  EXPECT_EQ(one.text("HelpText"), "DRIVE SAFELY  \r\n\r\n\r\nAND ENJOY THE RIDE")
      << "levels 1 and 2 keep the scene's text";
}

TEST(GameSceneStart, TheOrientationIsAdjustedByAddingToTheQuaternionsComponents) {
  // Heading in degrees from the forward vector: 57.29578 is 180/π, 0 is along +z and +x gives +90.
  auto yawOf = [](GameSceneFixture& g) {
    tr::Vec3 f = g.object("Car0").transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  };
  GameSceneFixture three({.level = 3});
  tr::Quat q3 = three.object("Car0").transform().rotation();
  // 40 is added to y of the identity (0, 0, 0, 1), so it is no angle. Normalised, y is about
  // 0.9997 and w 0.025, a yaw of 2·atan(40/1), about 177.1 degrees.
  tr::Quat expected3 = glm::normalize(tr::math::quat(0, 40, 0, 1));
  EXPECT_NEAR(q3.y, expected3.y, 1e-5f);
  EXPECT_NEAR(q3.w, expected3.w, 1e-5f);
  EXPECT_NEAR(std::abs(yawOf(three)), 177.1f, 0.1f) << "about 177 degrees from the identity";

  GameSceneFixture eight({.level = 8});
  tr::Quat q8 = eight.object("Car0").transform().rotation();
  // w comes to 91, which with y at 90 is a yaw of 2·atan(90/91), about 89.4 degrees.
  const float w = (1.f - 90.f) + 180.f;  // (w − 90) + 180 in floats
  tr::Quat expected8 = glm::normalize(tr::math::quat(0, 90, 0, w));
  EXPECT_NEAR(q8.y, expected8.y, 1e-5f);
  EXPECT_NEAR(q8.w, expected8.w, 1e-5f);

  GameSceneFixture one({.level = 1});
  EXPECT_NEAR(yawOf(one), 0.f, 1e-3f) << "level 1 does not turn the car";
}

// A bad choice must cost one log line and nothing more. Half a second of frames runs after each
// start, so a line repeated per frame, or a crash in a later update, would show up too.
TEST(GameSceneStart, OutOfRangeCarOrLevelStartsWithoutThemAndWithoutACrash) {
  // Static, so that the sink's lambda can reach it without a capture; it keeps its content between
  // uses and has to be cleared.
  static std::vector<std::string> lines;
  lines.clear();
  auto previous =
      tr::log::setSink([](std::string_view, std::string_view l) { lines.emplace_back(l); });
  GameSceneFixture badCar({.level = 4, .mode = 2, .car = 9});
  EXPECT_FALSE(badCar.on("Car0"));
  EXPECT_FALSE(badCar.manager().car);
  badCar.seconds(0.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"carSpawnIndex\" 9"), std::string::npos) << lines[0];

  lines.clear();
  GameSceneFixture badLevel({.level = 31, .mode = 2});
  badLevel.seconds(0.5f);
  EXPECT_TRUE(badLevel.on("Car0")) << "the car is there, unplaced";
  EXPECT_FALSE(badLevel.on("CityEnvironment"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"LevelNo\" 31"), std::string::npos) << lines[0];

  // A stored value can be anything: the lowest int once overflowed on the way to an index.
  lines.clear();
  GameSceneFixture lowest({.level = INT_MIN, .mode = 2});
  lowest.seconds(0.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"LevelNo\" -2147483648"), std::string::npos) << lines[0];
  tr::log::setSink(previous);
}

TEST(GameSceneFrame, TheChaseCameraMovesInAtThreeAndOutAboveIt) {
  GameSceneFixture g({.level = 4});
  g.object("HelpPanel").setActive(false);
  auto& cam = *g.object("Car0").getComponentInChildren<tr::CarCamera>(true);
  auto& car = *g.object("Car0").getComponent<tr::CarController>();
  struct Case {
    float velocity, handbrake, from, to;
  };
  for (Case c :
       {Case{3.f, 0.f, 5.f, 4.96f}, Case{3.01f, 0.f, 5.f, 5.005f}, Case{3.f, 1.f, 5.f, 4.98f},
        Case{3.01f, 1.f, 5.f, 4.985f}, Case{3.f, 0.f, 4.2f, 4.2f}, Case{10.f, 0.f, 6.3f, 6.3f}}) {
    tr::CarInput::handbrakevalue = c.handbrake;
    cam.distance = c.from;
    car.setForwardVelocity(c.velocity);
    g.manager().update();
    EXPECT_NEAR(cam.distance, c.to, 1e-5f) << c.velocity << " " << c.handbrake;
  }
  // handbrakevalue is static and would carry over into later tests.
  tr::CarInput::handbrakevalue = 0.f;
}

TEST(GameSceneFrame, TheBackKeyOpensThePauseMenuOnlyOnceTheHelpPanelIsClosed) {
  GameSceneFixture g({.level = 4});
  g.engine.input().feedKey(tr::Key::Escape, true);
  g.seconds(0.1f);
  EXPECT_FALSE(g.on("PauseMenuPanel")) << "the help panel is up";
  // The key is let go and frames run before the panel closes; otherwise the second feed would be a
  // key still held, not a new press.
  g.engine.input().feedKey(tr::Key::Escape, false);
  g.seconds(0.1f);
  g.object("HelpPanel").setActive(false);
  g.engine.input().feedKey(tr::Key::Escape, true);
  g.seconds(0.05f);
  EXPECT_TRUE(g.on("PauseMenuPanel"));
  EXPECT_EQ(g.engine.time().timeScale, 0.f);
  EXPECT_TRUE(runState().game_is_paused);
  EXPECT_FALSE(g.store->getString("CheckPoint1").empty()) << "the pause point is saved";
}

// A tap shorter than a frame (pressed and let go between two frames) still pauses.
TEST(GameSceneFrame, AQuickTapOfTheBackKeyPausesToo) {
  GameSceneFixture g({.level = 4});
  g.object("HelpPanel").setActive(false);
  g.frames(1);
  g.engine.input().feedKey(tr::Key::Escape, true);
  g.engine.input().feedKey(tr::Key::Escape, false);
  g.frames(1);
  EXPECT_TRUE(g.on("PauseMenuPanel"));
}

// The two trips to the background differ only in levelcompleted, so that flag alone decides
// whether the pause menu opens.
TEST(GameSceneFrame, GoingToTheBackgroundPausesARunButNotACompletedLevel) {
  GameSceneFixture g({.level = 4});
  g.object("HelpPanel").setActive(false);
  runState().levelcompleted = true;
  g.engine.setApplicationPaused(true);
  EXPECT_FALSE(g.on("PauseMenuPanel"));
  g.engine.setApplicationPaused(false);
  runState().levelcompleted = false;
  g.engine.setApplicationPaused(true);
  EXPECT_TRUE(g.on("PauseMenuPanel"));
}

// The sound objects follow the panel during frames, not at the moment it is switched, so frames
// run before each check.
TEST(GameSceneFrame, TheGameOverSoundFollowsTheGameOverPanel) {
  GameSceneFixture g({.level = 4});
  EXPECT_TRUE(g.on("GameMusic"));
  g.object("GameOverPanel").setActive(true);
  g.seconds(0.05f);
  EXPECT_FALSE(g.on("GameMusic"));
  EXPECT_TRUE(g.on("GameOverSound"));
  g.object("GameOverPanel").setActive(false);
  g.seconds(0.05f);
  EXPECT_FALSE(g.on("GameOverSound"));
}

TEST(GameSceneStart, WithTheDelegateTheBannerHidesAndAPauseRestartShowsItsInterstitialOnce) {
  GameSceneFixture g({.level = 4});
  test::ScriptedAds ads;
  g.engine.setAdNetwork(&ads);
  tr::GameObject& delegateObject = g.engine.createObject("Appdelegate");
  auto& delegate = delegateObject.addComponent<appDelegate>();
  delegate.initializeAds();
  ads.interstitial().loaded = true;
  ads.banner().show();
  tr::GameObject& menuMusic = g.engine.createObject("MenuMusic", &delegateObject);
  delegate.audio_obj = &menuMusic;
  // The delegate has to survive the load below, because the new scene looks for it at its start;
  // the menu music is its child and is kept with it.
  g.engine.scenes().dontDestroyOnLoad(delegateObject);

  // The static counter carries the pause restart across the load. The start shows the loaded
  // interstitial and sets the counter back to 0, which is why the second load shows nothing more.
  GameSceneManager::ispauseReload = 1;
  g.load({.level = 4});
  EXPECT_EQ(ads.interstitial().shows, 1);
  EXPECT_EQ(GameSceneManager::ispauseReload, 0);
  EXPECT_FALSE(ads.banner().isVisible());
  EXPECT_FALSE(menuMusic.activeSelf()) << "the menu music stops in the game scene";
  g.load({.level = 4});
  EXPECT_EQ(ads.interstitial().shows, 1) << "once";
}
