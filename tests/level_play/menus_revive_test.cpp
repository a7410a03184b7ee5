// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "../support/scripted_ads.h"
#include "app_shell/app_delegate.h"
#include "menus/drag_handler.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "platform/version.h"
#include "run_state/audio_switches.h"
#include "run_state/run_state.h"
#include "track/brakes_apply.h"

using test::GameSceneFixture;

namespace {

// Drives the pause, game over, revive and home menus by calling the manager's methods as the
// buttons would, with scripted ads in place of a network. play builds a new game and a new ad
// network, so event and ad counts start from zero with it. Tests set an ad ready after play and
// before the call that looks for it, since play replaces the network. View holds a plain pointer
// to that network, good only until the next play.
struct Menus : ::testing::Test {
  std::unique_ptr<GameSceneFixture> g;
  std::unique_ptr<test::ScriptedAds> network;
  // What the delegate holds on the network, named the way the tests speak of them.
  struct View {
    test::ScriptedAds* n = nullptr;
    int interstitials() const { return n->interstitial().shows; }
    void interstitialReady(bool ready) { n->interstitial().loaded = ready; }
    int rewardedShown() const { return n->video.shows; }
    void rewardedReady(bool ready) { n->video.loaded = ready; }
  } ads;

  void play(int level, bool withDelegate = true) {
    // The old game goes first: its engine was handed a pointer to the network that the next line
    // replaces.
    g.reset();
    network = std::make_unique<test::ScriptedAds>();
    ads.n = network.get();
    g = std::make_unique<GameSceneFixture>(GameSceneFixture::Launch{.level = level});
    g->engine.setAdNetwork(network.get());
    if (withDelegate) {
      tr::GameObject& d = g->engine.createObject("Appdelegate");
      d.addComponent<appDelegate>().initializeAds();
      g->engine.scenes().dontDestroyOnLoad(d);
      g->load({.level = level});  // the controller finds the delegate at start
    }
    g->manager().helppanalshowornot();
    g->object("HelpPanel").setActive(false);
    g->object("TimeManager").setActive(true);
    g->seconds(1.6f);
  }
  GameSceneManager& m() { return g->manager(); }
  int left() { return static_cast<int>(g->events("Left").size()); }
  std::string display() { return g->text("TimerText"); }
  // Writes the clock's text itself, which is what a revive goes by when it decides whether to top
  // up.
  void setDisplay(const char* t) { g->object("TimerText").getComponent<tr::Text>()->text = t; }
};

}  // namespace

// Left is logged by the tap itself, but the interstitial comes when the new scene starts, hence
// the frames in between. The reload counter falls back to 0 even when no interstitial was loaded,
// so a later start does not show one late.
TEST_F(Menus, RestartFromThePauseMenuShowsALoadedInterstitialWhenTheSceneStartsAgain) {
  for (bool loaded : {true, false}) {
    play(4);
    ads.interstitialReady(loaded);
    m().openPauseMenu();
    m().reloadpauseGame();
    EXPECT_EQ(left(), 1);
    g->seconds(0.05f);
    EXPECT_EQ(ads.interstitials(), loaded ? 1 : 0) << loaded;
    EXPECT_EQ(GameSceneManager::ispauseReload, 0);
    EXPECT_EQ(g->engine.time().timeScale, 1.f);
    EXPECT_FALSE(g->on("PauseMenuPanel")) << "a fresh scene";
  }
  play(4);
  g->engine.setTimeScale(0.f);
  m().reloadpauseGame();  // the pause menu is hidden: only the time scale changes
  EXPECT_EQ(g->engine.time().timeScale, 1.f);
  EXPECT_EQ(left(), 0);
}

// CONFIGVALUE is read when Home is pressed, not at the scene's start: empty and 1 lead to
// IndexScene, 2 to LevelScene and 3 to GameScene. Each way also sets the time scale back to 1, or
// the next scene would stand still.
TEST_F(Menus, HomeFollowsTheFlowFlagAndLogsLeftOnlyFromARunInProgress) {
  struct Case {
    const char* flow;
    const char* scene;
  };
  for (Case c : {Case{"", "IndexScene"}, Case{"1", "IndexScene"}, Case{"2", "LevelScene"},
                 Case{"3", "GameScene"}}) {
    play(4);
    g->store->setString("CONFIGVALUE", c.flow);
    m().openPauseMenu();
    m().loadIndexScene();
    g->seconds(0.05f);
    EXPECT_EQ(g->engine.scenes().activeSceneName(), c.scene) << c.flow;
    EXPECT_EQ(g->engine.time().timeScale, 1.f);
    EXPECT_EQ(left(), 1) << "leaving from the pause menu logs Left";
  }
  play(4);
  m().openCompleteGameMenu();
  m().loadIndexScene();
  EXPECT_EQ(left(), 0) << "leaving from the completion panel does not";
}

TEST_F(Menus, ContinueMovesToTheNextLevelButNotPastThirty) {
  play(29);
  m().Continue();
  EXPECT_EQ(g->store->getInt("LevelNo"), 30);
  m().Continue();
  EXPECT_EQ(g->store->getInt("LevelNo"), 30);
  m().loadLevelScene();
  g->seconds(0.05f);
  EXPECT_EQ(g->engine.scenes().activeSceneName(), "LevelScene");
}

// The scene is added to the loaded ones instead of replacing them, so index 1 is the new one and
// the paused game stays underneath.
TEST_F(Menus, TheFreeRideScreenLiesOverTheGameScene) {
  play(4);
  g->engine.setTimeScale(0.f);
  m().loadFreeRideScene();
  g->seconds(0.05f);
  ASSERT_EQ(g->engine.scenes().loadedScenes().size(), 2u);
  EXPECT_EQ(g->engine.scenes().loadedScenes()[1]->name(), "FreeRideScene");
  EXPECT_EQ(g->engine.time().timeScale, 0.f) << "the time scale is not changed";
}

// The first round resumes with the switch off. The second, with it on, brings the music back,
// which shows that the switch decides.
TEST_F(Menus, ResumingWithTheMusicOffKeepsTheMusicOff) {
  play(4);
  audioSwitches().music = false;
  m().openPauseMenu();
  m().closePauseMenu();
  EXPECT_FALSE(g->on("GameMusic"));
  audioSwitches().music = true;
  m().openPauseMenu();
  m().closePauseMenu();
  EXPECT_TRUE(g->on("GameMusic"));
}

TEST_F(Menus, LoadLastSavePutsTheCarBackWhereThePauseMenuOpened) {
  play(4);
  tr::GameObject& car = g->object("Car0");
  const tr::Vec3 saved = car.transform().position();
  m().openPauseMenu();
  m().closePauseMenu();
  car.getComponent<tr::Rigidbody>()->teleport(saved + tr::Vec3(0.f, 0.f, 40.f),
                                              tr::math::identity());
  m().openPauseMenu();  // saves again: the car is 40 m on
  const tr::Vec3 second = car.transform().position();
  m().closePauseMenu();
  car.getComponent<tr::Rigidbody>()->teleport(saved, tr::math::identity());
  m().openPauseMenu();
  // Opening the menu has just stored the spot the car stands on, so the point 40 m ahead is
  // written over it; otherwise the load would move nothing and prove nothing.
  g->store->setString("CheckPoint1", writePlacement({second, tr::math::identity()}));
  m().loadLastSaveAction();
  EXPECT_FALSE(g->on("PauseMenuPanel"));
  EXPECT_EQ(g->engine.time().timeScale, 1.f);
  EXPECT_NEAR(car.transform().position().z, second.z, 1e-3f);

  // A placement that does not parse leaves the car where it is.
  g->store->setString("CheckPoint1", "not:a:placement");
  m().loadLastCheckPointIfAny(0);
  EXPECT_NEAR(car.transform().position().z, second.z, 1e-3f);
}

// With 5 seconds left the clock goes up to 30; with 80 it is left alone. The car is moved 25 m off
// first, so that its return to the revive point can be seen.
TEST_F(Menus, ARevivePutsTheCarBackAtTheRevivePointAndTopsUpAnAlmostEmptyClock) {
  struct Case {
    const char* shown;
    const char* after;
  };
  for (Case c : {Case{"00:05", "00:30"}, Case{"01:20", "01:20"}}) {
    play(4);
    ads.rewardedReady(true);
    tr::GameObject& car = g->object("Car0");
    const tr::Vec3 revivePoint = car.transform().position();
    car.getComponent<tr::Rigidbody>()->teleport(revivePoint + tr::Vec3(0.f, 0.f, 25.f),
                                                tr::math::identity());
    setDisplay(c.shown);
    runState().progressbutton = true;
    m().isReviveButtonShown();
    EXPECT_TRUE(g->on("ReviveBtn"));
    EXPECT_EQ(g->engine.time().timeScale, 0.f);
    g->seconds(0.5f);
    EXPECT_GT(m().currentValue, 0.f) << "the ring runs in frames while time stands still";
    EXPECT_GT(g->object("OtherRadialImage").getComponent<tr::Image>()->fill(), 0.f);
    m().reviveBtnAction();
    EXPECT_EQ(ads.rewardedShown(), 1);
    // The revive is granted at the end of the video, not by the tap, so everything below is
    // checked after it.
    network->video.watchToTheEnd();
    EXPECT_FALSE(g->on("ReviveBtn"));
    EXPECT_EQ(g->engine.time().timeScale, 1.f);
    EXPECT_NEAR(car.transform().position().z, revivePoint.z, 0.05f);
    EXPECT_FALSE(runState().progressbutton);
    EXPECT_TRUE(runState().brake) << "held until the player presses Top";
    EXPECT_TRUE(m().resumegame);
    EXPECT_EQ(display(), c.after) << c.shown;
    runState().brake = false;
  }
}

// The offer is counted in frames because time stands still: it is up after 99 ticks, about 1.65 s
// at 60 frames a second, and gone shortly after.
TEST_F(Menus, AnOfferNotTakenIn100FramesEndsInTheGameOverMenuWithAnInterstitial) {
  play(4);
  ads.rewardedReady(true);
  ads.interstitialReady(true);
  m().isReviveButtonShown();
  for (int i = 0; i < 99; ++i) g->engine.tick(1.f / 60.f);
  EXPECT_TRUE(g->on("ReviveBtn"));
  g->seconds(0.1f);
  EXPECT_FALSE(g->on("ReviveBtn"));
  EXPECT_TRUE(g->on("GameOverPanel"));
  EXPECT_EQ(ads.interstitials(), 1);
  EXPECT_TRUE(m().isHome);
}

TEST_F(Menus, WithoutAVideoAFailureGoesStraightToGameOverWithAnInterstitial) {
  play(4);
  ads.interstitialReady(true);
  m().isReviveButtonShown();
  EXPECT_FALSE(g->on("ReviveBtn"));
  EXPECT_TRUE(g->on("GameOverPanel"));
  EXPECT_EQ(ads.interstitials(), 1);
}

// These are two ways to lose the video after taking the offer. Both must set the time scale back
// to 1, because the offer stopped it at 0.
TEST_F(Menus, AVideoThatCannotBeShownOrIsClosedEndsInTheGameOverMenuNotAFrozenGame) {
  play(4);
  ads.rewardedReady(true);
  m().isReviveButtonShown();
  m().reviveBtnAction();
  EXPECT_EQ(g->engine.time().timeScale, 0.f) << "play waits while the video shows";
  network->video.closeEarly();
  EXPECT_TRUE(g->on("GameOverPanel"));
  EXPECT_EQ(g->engine.time().timeScale, 1.f);
  EXPECT_EQ(g->events("LeftAd").size(), 1u);
  // The video went away between the offer and the tap.
  play(4);
  ads.rewardedReady(true);
  m().isReviveButtonShown();
  ads.rewardedReady(false);
  m().reviveBtnAction();
  EXPECT_TRUE(g->on("GameOverPanel"));
  EXPECT_EQ(g->engine.time().timeScale, 1.f);
}

// Form encoding would turn a space into a plus, which a mail program may show as it is. So a space
// becomes %20 and a real plus %2b, with lower-case hex digits.
TEST_F(Menus, TheFeedbackMailEscapesSpacesAsPercentTwentyAndLineFeeds) {
  EXPECT_EQ(GameSceneManager::MyEscapeURL("Three Roads 1.0"), "Three%20Roads%201.0");
  EXPECT_EQ(GameSceneManager::MyEscapeURL("a+b\nc&d"), "a%2bb%0ac%26d");
  play(4);
  m().SendEmail();
  ASSERT_FALSE(g->engine.application().openedLinks().empty());
  // A copy, because the taps further down add to the list.
  const std::string link = g->engine.application().openedLinks().back();
  EXPECT_EQ(link.rfind("mailto:", 0), 0u);
  const std::string subject = "?subject=Three%20Roads%20" + std::string(tr::gameVersion());
  EXPECT_NE(link.find(subject + "&body=Including%20following"), std::string::npos) << link;
  EXPECT_EQ(link.find('+'), std::string::npos);
  EXPECT_NE(link.find("%0a%0aFeedback%3a%0a%0aDevice%20Name%3a%3c"), std::string::npos) << link;
  EXPECT_NE(link.find("Platform%3a%20Android"), std::string::npos);
  m().OnClickRateUs();
  m().OnClickGmailLink();
  auto& links = g->engine.application().openedLinks();
  // Second from the end, since the web mail was opened after the store page.
  EXPECT_EQ(links[links.size() - 2], g->engine.application().storePage());
  EXPECT_EQ(links.back(), g->engine.application().webMail());
}

TEST_F(Menus, ReverseAndBackViewsSwitchTheCameraTheThrottleAndTheLever) {
  play(4);
  auto& cam = *g->object("Car0").getComponentInChildren<tr::CarCamera>(true);
  auto& throttle = *g->object("ThrottleBtn").getComponent<tr::AxisControl>();
  auto& lever = *g->object("ReverseBtn").getComponent<tr::RectTransform>();
  lever.anchorMin = lever.anchorMax = {0.75f, 0.1f};  // in the lower half of the screen
  const tr::ScreenInfo& screen = g->engine.screen();
  const float leverY = lever.screenRect(screen).y;
  m().reverseCamera();
  EXPECT_TRUE(m().isRev);
  EXPECT_TRUE(cam.isRev);
  EXPECT_EQ(cam.distance, 4.5f);
  EXPECT_EQ(throttle.value, -1.f);
  m().reverseBtnAction();
  EXPECT_FALSE(m().isRev);
  EXPECT_EQ(throttle.value, 1.f);
  EXPECT_EQ(lever.screenRect(screen).y, leverY) << "the toggle does not move the lever";
  // The two reverse calls above have left the lever at the height measured at the start, so the
  // whole quarter of the screen comes from this call.
  m().backCamera();
  EXPECT_FALSE(cam.isRev);
  EXPECT_NEAR(lever.screenRect(screen).y, leverY + screen.height / 4.f, 0.5f)
      << "back up by a quarter of the screen";
  EXPECT_TRUE(runState().swipeup);
  EXPECT_FALSE(runState().swipedown);
  // The two flags are separate steps: taking the passenger in must not count as having arrived.
  m().setPassengerInCar();
  EXPECT_TRUE(m().isPassengerInCar);
  EXPECT_FALSE(m().hasPassengerReachedDestination);
  m().setPassengerReachedDestination();
  EXPECT_TRUE(m().hasPassengerReachedDestination);
}
