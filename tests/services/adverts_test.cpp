// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "../support/scripted_ads.h"
#include "app_shell/app_delegate.h"
#include "platform/clock.h"
#include "run_state/pref_keys.h"
#include "services/constants.h"
#include "services/free_ride_reward.h"

using test::GameSceneFixture;
using test::ScriptedAds;

namespace {

// Stands in for the free-ride environment screen: counts the openings a reward pays for.
class FreeRideScreen : public tr::WithSurface<FreeRideScreen>, public FreeRideReward {
 public:
  static constexpr const char* kType = "FreeRideScenemanager";
  int opened = 0;
  // The delegate reaches the screen through FreeRideReward, so this count shows whether a finished
  // video was paid out to it.
  void successfreeTrialbtn() override { ++opened; }
  static void describe(auto&) {}
};

// Keeps the log's order and drops events without "Ad" in their name, such as the launch's
// custom_progress_event, so that a test can compare the whole sequence of advert events.
std::vector<std::string> names(const tr::EventLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.events()) {
    if (e.name.find("Ad") != std::string::npos) out.push_back(e.name);
  }
  return out;
}

// The network has to be in place before the component is added, because the launch work uses it at
// once. The object is marked to outlive scene loads, which the home-screen cases below depend on:
// they load another scene and go on using the delegate. `ads` must stay alive as long as the
// engine uses it.
appDelegate& makeDelegate(tr::Engine& engine, ScriptedAds& ads) {
  engine.setAdNetwork(&ads);
  tr::GameObject& o = engine.createObject("Appdelegate");
  engine.scenes().dontDestroyOnLoad(o);
  // Its launch work (the adverts' set-up among it) runs as it wakes.
  return o.addComponent<appDelegate>();
}

}  // namespace

// Each case builds a fresh game scene and delegate, puts the player somewhere, shows a loaded
// video and ends it one way. The outcome is then read from the event log, the delegate, the panels
// and the free-ride screen.
TEST(Adverts, ARewardedVideoEndsByWhereThePlayerIs) {
  enum class Where { GameScene, GameSceneUnderFreeRide, HomeWithFreeRide };
  enum class Ending { Watched, ClosedEarly };
  struct Case {
    Where where;
    Ending ending;
    // `revived` is compared with adSuccess() in each case, `gameOver` with the panel only where
    // the game scene is still loaded.
    bool revived, gameOver;
    int freeRideOpened;
    std::vector<std::string> events;
  };
  for (const Case& c : {
           Case{Where::GameScene, Ending::Watched, true, false, 0, {"StartAd", "SuccessAd"}},
           Case{Where::GameSceneUnderFreeRide,
                Ending::Watched,
                true,
                false,
                1,
                {"StartAd", "SuccessAd"}},
           Case{Where::HomeWithFreeRide, Ending::Watched, false, false, 1, {"StartAd"}},
           Case{Where::GameScene, Ending::ClosedEarly, false, true, 0, {"StartAd", "LeftAd"}},
           Case{Where::HomeWithFreeRide, Ending::ClosedEarly, false, false, 0, {"StartAd"}},
       }) {
    // The trace packs both enums into one number: HomeWithFreeRide closed early is 2 * 10 + 1 =
    // 21.
    SCOPED_TRACE(static_cast<int>(c.where) * 10 + static_cast<int>(c.ending));
    GameSceneFixture g({.level = 7});
    ScriptedAds ads;
    appDelegate& d = makeDelegate(g.engine, ads);
    if (c.where == Where::HomeWithFreeRide) {
      g.engine.scenes().loadScene("IndexScene");
      g.engine.tick(1.f / 60.f);
      // With the manager gone there is no run to revive or to end, which is why the home cases
      // expect StartAd alone, without SuccessAd or LeftAd.
      ASSERT_EQ(g.engine.find("GameSceneManager"), nullptr);
    } else {
      g.manager().isReviveButtonShown();  // a failed run
    }
    FreeRideScreen* screen = nullptr;
    if (c.where != Where::GameScene) {
      tr::GameObject& s = g.engine.createObject("FreeRideScenemanager");
      screen = &s.addComponent<FreeRideScreen>();
      // The delegate learns of the screen only by this call. In the plain GameScene case it is not
      // made, so there is no screen to open.
      d.FreeRideManager(&s);
    }
    // The launch may already have requested a video, so the loads are counted from here.
    const std::size_t loadsBefore = ads.video.loadUnits.size();
    // Without this the show would only start a load and no ending could follow.
    ads.video.loaded = true;
    d.showRewardedAd();
    ASSERT_TRUE(ads.video.showing);
    if (c.ending == Ending::Watched) {
      ads.video.watchToTheEnd();
    } else {
      ads.video.closeEarly();
    }
    EXPECT_EQ(names(g.engine.eventLog()), c.events);
    EXPECT_EQ(d.adSuccess(), c.revived);
    if (c.where != Where::HomeWithFreeRide) {
      EXPECT_EQ(g.on("GameOverPanel"), c.gameOver);
      EXPECT_EQ(g.engine.time().timeScale, 1.f) << "play goes on either way";
    }
    if (screen) {
      // Under a free ride in the game scene one watched video does both: it revives the run and
      // opens the screen once.
      EXPECT_EQ(screen->opened, c.freeRideOpened);
    }
    EXPECT_EQ(ads.video.loadUnits.size(), loadsBefore + 1) << "the next video starts loading";
  }
}

TEST(Adverts, EventsNameTheLevelAndLeftAdUsesACapitalL) {
  GameSceneFixture g({.level = 12});
  ScriptedAds ads;
  appDelegate& d = makeDelegate(g.engine, ads);
  g.manager().isReviveButtonShown();
  ads.video.loaded = true;
  d.showRewardedAd();
  ads.video.closeEarly();
  const auto events = g.engine.eventLog().events();
  // The launch can log events of its own, so only the last two are examined. The assertion also
  // keeps `size() - 2` from wrapping around, as the size is unsigned.
  ASSERT_GE(events.size(), 2u);
  const auto& start = events[events.size() - 2];
  const auto& left = events.back();
  EXPECT_EQ(start.name, "StartAd");
  EXPECT_EQ(start.parameters[0].first, "level");
  EXPECT_EQ(left.name, "LeftAd");
  EXPECT_EQ(left.parameters[0].first, "Level");
  // The value is the word "Level" joined to the level number, here 12, and is sent as a string.
  EXPECT_EQ(std::get<std::string>(left.parameters[0].second), "Level12");
  EXPECT_TRUE(g.on("GameOverPanel"));
  EXPECT_EQ(g.events("LeftAd").size(), 1u) << "failedReviveAction once";
}

TEST(Adverts, AShowWithNothingLoadedOnlyStartsALoad) {
  GameSceneFixture g({.level = 3});
  ScriptedAds ads;
  appDelegate& d = makeDelegate(g.engine, ads);
  // Both counts are taken after the launch, so the checks below see only what the two shows add.
  const std::size_t videoLoads = ads.video.loadUnits.size();
  const int interstitialLoads = ads.interstitial().loads;
  d.showRewardedAd();
  d.showInterstitialAd();
  EXPECT_FALSE(ads.video.showing);
  EXPECT_EQ(ads.video.loadUnits.size(), videoLoads + 1);
  EXPECT_EQ(ads.interstitial().loads, interstitialLoads + 1);
  EXPECT_EQ(ads.interstitial().shows, 0);
  EXPECT_TRUE(names(g.engine.eventLog()).empty()) << "no StartAd, and no callback follows";
  EXPECT_FALSE(g.on("GameOverPanel"));

  // A closed interstitial starts loading the next one.
  ads.interstitial().loaded = true;
  // Now that one is loaded, the show displays it. The total of two further loads is made up of one
  // from the earlier empty show and one from the close.
  d.showInterstitialAd();
  EXPECT_EQ(ads.interstitial().shows, 1);
  ads.interstitial().onAdClosed.raise();
  EXPECT_EQ(ads.interstitial().loads, interstitialLoads + 2);
}

TEST(Adverts, SetUpUsesTheStoreBuildsUnitsAndTheDesktopShowsNothing) {
  tr::AdBuilds sets;
  sets.google = {"tr-app-pub-1111111111111111~1111111111", "tr-app-pub-1111111111111111/1000000001",
                 "tr-app-pub-1111111111111111/1000000002", "tr-app-pub-1111111111111111/1000000003",
                 "GOOGLEKEY00000000001"};
  // The second set starts as a copy and differs only in the interstitial and rewarded units. The
  // app id is therefore the same in both, and the check of `initializedWith` can use the first
  // set's.
  sets.samsung = sets.google;
  sets.samsung.interstitial = "tr-app-pub-1111111111111111/2000000002";
  sets.samsung.rewarded = "tr-app-pub-1111111111111111/2000000003";
  // The identifiers are static and outlive both engines below, so the end of the test has to put
  // them back for the tests that follow.
  Constants::setIdentifierSets(sets);
  tr::Prefs::setString("BUILD_TYPE", "samsung");  // the delegate takes the store build from here
  {
    tr::Engine engine;
    ScriptedAds ads;
    makeDelegate(engine, ads);
    EXPECT_EQ(ads.initializedWith, std::vector<std::string>{sets.google.appId});
    EXPECT_EQ(ads.interstitial().unit, sets.samsung.interstitial);
    // The last request is the one examined, whatever number the launch made.
    EXPECT_EQ(ads.video.loadUnits.back(), sets.samsung.rewarded);
    EXPECT_FALSE(ads.banner().isVisible()) << "the banner starts hidden";
  }
  {
    tr::EngineConfig config;
    config.app.profile = tr::PlatformProfile::Desktop;
    tr::Engine engine(config);
    ScriptedAds ads;
    appDelegate& d = makeDelegate(engine, ads);
    EXPECT_EQ(ads.initializedWith, std::vector<std::string>{""});
    EXPECT_EQ(ads.interstitial().unit, "");
    // Both are marked as loaded so that a count of zero shows comes from the desktop profile and
    // not from a lack of anything to show.
    ads.interstitial().loaded = ads.video.loaded = true;
    d.showInterstitialAd();
    d.showRewardedAd();
    EXPECT_EQ(ads.interstitial().shows, 0);
    EXPECT_EQ(ads.video.shows, 0);
  }
  // Any other store build assigns nothing: the last identifiers stay.
  Constants::Ad_ids("amazon");
  EXPECT_EQ(Constants::INTERSTITIAL_ID, sets.samsung.interstitial);
  // Clearing the sets is not enough, because the identifiers were already taken from them: Ad_ids
  // has to run again to take over the cleared values.
  Constants::setIdentifierSets({});
  tr::Prefs::setString("BUILD_TYPE", "google");
  Constants::Ad_ids("google");
}

TEST(Adverts, ASecondDelegateAddsItsOwnHandlersAndDropsThemWithItsScene) {
  tr::Engine engine;
  ScriptedAds ads;
  makeDelegate(engine, ads);
  tr::GameObject& second = engine.createObject("Appdelegate");
  second.addComponent<appDelegate>();  // its launch sets up the adverts again
  EXPECT_EQ(ads.video.onAdClosed.handlerCount(), 2u);
  // The handlers must go as the object is destroyed, since no frame runs before the next check.
  // One left behind would be called on a destroyed component when the video closes below.
  engine.destroy(&second);
  EXPECT_EQ(ads.video.onAdClosed.handlerCount(), 1u);
  ads.video.loaded = true;
  ads.video.show();
  ads.video.closeEarly();  // reaches only the surviving delegate
}

TEST(DelegateAnalytics, ASecondDelegateRunsTheRetentionRuleAgainAndTheFlagsHoldItToOnce) {
  GameSceneFixture g({.level = 2});
  // 30 hours is 108000 seconds, past the first day but short of the second, so the D1 rule
  // applies.
  g.store->setString(pref::kStartDateTime,
                     tr::LocalDateTime::now().plusSeconds(-30 * 3600).toText());
  tr::GameObject& first = g.engine.createObject("Appdelegate");
  // Both delegates work on the same store. The first one's D1 event leaves kDay1 at 1, and that
  // flag keeps the second from logging it again.
  first.addComponent<appDelegate>().logDaysEvent();
  tr::GameObject& second = g.engine.createObject("Appdelegate");
  second.addComponent<appDelegate>().logDaysEvent();
  EXPECT_EQ(g.events("D1").size(), 1u);
  EXPECT_EQ(g.store->getInt(pref::kDay1), 1);

  second.getComponent<appDelegate>()->logAnalyticsEvent("D7", "ignored", "values");
  const auto d7 = g.events("D7");
  ASSERT_EQ(d7.size(), 1u);
  EXPECT_EQ(d7[0].parameters[0].first, "") << "the arguments are not sent";
}

TEST(Adverts, TheDelegatesAdvertAndAnalyticsOperationsAreOnItsSurface) {
  GameSceneFixture g({.level = 5});
  ScriptedAds ads;
  appDelegate& d = makeDelegate(g.engine, ads);
  ads.video.loaded = true;
  // The operation is called by name and without an argument. It returns nothing, so its effect is
  // read from the video double.
  EXPECT_EQ(tr::callOperation(d, "showRewardedAd", std::nullopt), std::nullopt);
  EXPECT_TRUE(ads.video.showing);
  const std::size_t before = g.events("custom_progress_event").size();  // the launch's own
  EXPECT_EQ(tr::callOperation(d, "logLaunchProgress", std::nullopt), std::nullopt);
  const auto progress = g.events("custom_progress_event");
  ASSERT_EQ(progress.size(), before + 1);
  // The event carries a double widened from a float. 0.4f is not exactly 0.4, so the expected
  // value has to take the same route to compare equal.
  EXPECT_EQ(std::get<double>(progress.back().parameters[0].second), static_cast<double>(0.4f));
  auto loaded = tr::findField(d, "rewardedVideoLoaded");
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(std::get<tr::Property<bool>>(*loaded).get());
}
