// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/ads/simulated_network.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/ui/event_system.h"

namespace {

// The callbacks write into heard, so one comparison checks which events came and in what order.
// The tests move time with frames() and then read heard, the network's state() or the overlay's
// objects. make() has to come before anything that uses net.
struct Net : ::testing::Test {
  tr::Engine engine;
  std::unique_ptr<tr::SimulatedAdNetwork> net;
  std::vector<std::string> heard;

  // Calling it again replaces the network: the new one is built before the old one is destroyed.
  // What was heard and subscribed stays until the test clears it.
  void make(tr::AdSimulationOptions o) {
    net = std::make_unique<tr::SimulatedAdNetwork>(engine, o);
    net->initialize("");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.f / 60.f);
  }
  // An object that does not exist counts as off, like one that is hidden itself or through a
  // parent.
  bool on(const char* name) {
    tr::GameObject* o = engine.findAny(name);
    return o && o->activeInHierarchy();
  }
  // Subscriptions that write what they hear.
  std::vector<tr::AdEvent<>::Subscription> subs;
  std::vector<tr::AdEvent<tr::AdFailure>::Subscription> failSubs;
  void listen(tr::InterstitialAd& ad) {
    subs.push_back(ad.onAdLoaded.subscribe([this] { heard.push_back("loaded"); }));
    subs.push_back(ad.onAdOpening.subscribe([this] { heard.push_back("opening"); }));
    subs.push_back(ad.onAdClosed.subscribe([this] { heard.push_back("closed"); }));
    subs.push_back(ad.onAdLeavingApplication.subscribe([this] { heard.push_back("leaving"); }));
    failSubs.push_back(ad.onAdFailedToLoad.subscribe(
        [this](const tr::AdFailure& f) { heard.push_back("failed: " + f.message); }));
  }
  tr::AdEvent<tr::AdReward>::Subscription rewardSub;
  // Opening is not subscribed for videos, so the lists expected of them go from loaded straight to
  // reward or closed.
  void listen(tr::RewardBasedVideoAd& v) {
    subs.push_back(v.onAdLoaded.subscribe([this] { heard.push_back("loaded"); }));
    subs.push_back(v.onAdClosed.subscribe([this] { heard.push_back("closed"); }));
    rewardSub =
        v.onAdRewarded.subscribe([this](const tr::AdReward&) { heard.push_back("reward"); });
    failSubs.push_back(v.onAdFailedToLoad.subscribe(
        [this](const tr::AdFailure& f) { heard.push_back("failed: " + f.message); }));
  }
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(Net, LoadsTakeTheirLatencyAndFillAsTheSettingsSay) {
  struct Case {
    tr::AdSimulationOptions options;
    Heard after;
  };
  for (const Case& c :
       {Case{{.fill = 1.f, .latencyMs = 500}, {"loaded"}},
        Case{{.fill = 0.f, .latencyMs = 500}, {"failed: No fill"}},
        Case{{.enabled = false, .latencyMs = 100}, {"failed: Network error: no connection"}}}) {
    heard.clear();
    make(c.options);
    auto ad = net->createInterstitial("unit");
    listen(*ad);
    ad->loadAd({});
    // Two frames short of the latency, then three more: 500 ms is 30 frames, so nothing may be
    // heard at 28 and the result must be in by 31. With 100 ms the checks fall at frames 4 and 7.
    frames(c.options.latencyMs * 60 / 1000 - 2);
    EXPECT_EQ(heard, Heard{}) << "not before the latency";
    EXPECT_TRUE(net->state().interstitial.loading);
    frames(3);
    EXPECT_EQ(heard, c.after);
    EXPECT_EQ(ad->isLoaded(), c.after[0] == "loaded");
    subs.clear();
    failSubs.clear();
  }
}

// Independent draws at 0.5 give about 100 of 200 with a standard deviation near 7, so the limits
// of 70 and 130 leave about four deviations on each side for chance.
TEST_F(Net, AboutHalfTheLoadsFillAtHalfFill) {
  make({.fill = 0.5f, .latencyMs = 0});
  auto& video = net->rewardBasedVideo();
  int filled = 0;
  for (int i = 0; i < 200; ++i) {
    video.loadAd({}, "");
    frames(1);
    if (video.isLoaded()) {
      ++filled;
      // Empties the slot, so that the next isLoaded() speaks for the next load alone.
      net->setReady(tr::AdKind::Rewarded, false);
    }
  }
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
}

TEST_F(Net, TheInterstitialCardOffersItsCloseControlAfterTheDelay) {
  make({.latencyMs = 0, .interstitialCloseDelayMs = 1000});
  auto ad = net->createInterstitial("unit");
  listen(*ad);
  ad->show();
  EXPECT_EQ(heard, Heard{}) << "nothing loaded: nothing shows";
  ad->loadAd({});
  frames(1);
  ad->show();
  frames(1);
  EXPECT_TRUE(on("AdOverlay/AdInterstitial"));
  EXPECT_FALSE(on("AdOverlay/AdInterstitial/AdClose"));
  EXPECT_TRUE(on("AdOverlay/AdInterstitial/AdCloseCount"));
  // Found while still hidden and kept: the same button is clicked before and after it is offered.
  tr::GameObject* close = engine.findAny("AdOverlay/AdInterstitial/AdClose");
  close->getComponent<tr::Button>()->click();  // not yet offered: nothing happens
  EXPECT_TRUE(net->state().interstitial.showing);
  engine.setTimeScale(0.f);  // the card runs in real time while play is frozen
  // With the frame run after show() this makes 61, just past the 1000 ms delay.
  frames(60);
  EXPECT_TRUE(on("AdOverlay/AdInterstitial/AdClose"));
  close->getComponent<tr::Button>()->click();
  frames(1);
  EXPECT_EQ(heard, (Heard{"loaded", "opening", "closed"}));
  EXPECT_FALSE(on("AdOverlay/AdInterstitial"));
  EXPECT_FALSE(ad->isLoaded()) << "shown once; the game loads the next";

  // "Learn more" leaves for the store page and closes the card.
  heard.clear();
  // setReady() raises loaded just as a load does, so it heads the list expected below.
  net->setReady(tr::AdKind::Interstitial, true);
  ad->show();
  // No frame runs from show() to the check, so these events come from the calls themselves, and
  // the 1000 ms close delay does not hold this button back.
  engine.findAny("AdOverlay/AdInterstitial/AdCard/AdLearnMore")
      ->getComponent<tr::Button>()
      ->click();
  EXPECT_EQ(heard, (Heard{"loaded", "opening", "leaving", "closed"}));
  EXPECT_EQ(engine.application().openedLinks().size(), 1u);
}

TEST_F(Net, TheVideoPaysAtTheEndOfItsCountdownOrEndsEarlyWithoutReward) {
  make({.latencyMs = 0, .videoSeconds = 2});
  auto& video = net->rewardBasedVideo();
  listen(video);
  video.loadAd({}, "");
  frames(1);
  video.show();
  engine.setTimeScale(0.f);
  // Half a second of 2: 1.5 s remain, shown as 2, and the bar stands at about a quarter.
  frames(30);
  EXPECT_TRUE(on("AdOverlay/AdRewarded"));
  EXPECT_EQ(engine.findAny("AdOverlay/AdRewarded/AdCountdown")->getComponent<tr::Text>()->text,
            "Reward in 2 s");
  EXPECT_GT(engine.findAny("AdOverlay/AdRewarded/AdProgress/AdProgressFill")
                ->getComponent<tr::Image>()
                ->fill(),
            0.2f);
  // Frame 130 is 2.2 s, past the reward but before the close; frame 210, 3.5 s, is after it.
  frames(100);
  EXPECT_EQ(heard, (Heard{"loaded", "reward"})) << "paid at the end, closed a moment later";
  frames(80);
  EXPECT_EQ(heard, (Heard{"loaded", "reward", "closed"}));
  EXPECT_FALSE(on("AdOverlay/AdRewarded"));

  heard.clear();
  net->setReady(tr::AdKind::Rewarded, true);
  video.show();
  frames(30);
  engine.findAny("AdOverlay/AdRewarded/AdVideoClose")->getComponent<tr::Button>()->click();
  EXPECT_EQ(heard, (Heard{"loaded", "closed"})) << "closed early: no reward";
}

TEST_F(Net, ScriptsDecideTheNextLoadAndHowAShowingVideoEnds) {
  make({.fill = 0.f, .latencyMs = 0});
  auto& video = net->rewardBasedVideo();
  listen(video);
  // Holds for one load only: the last load of this test, with the same fill of 0, fails.
  net->scriptNextLoad(tr::AdKind::Rewarded, tr::ScriptedLoad::Fill);
  video.loadAd({}, "");
  frames(1);
  EXPECT_TRUE(video.isLoaded()) << "the script beats a fill of 0";
  video.show();
  // With a video showing, the script ends it at once: reward and closed are heard before another
  // frame.
  net->scriptRewarded(tr::ScriptedEnding::Reward);
  EXPECT_EQ(heard, (Heard{"loaded", "reward", "closed"}));

  heard.clear();
  net->setReady(tr::AdKind::Rewarded, true);
  net->scriptRewarded(tr::ScriptedEnding::Fail);  // none showing: for the next one
  video.show();
  EXPECT_EQ(heard, Heard{"loaded"}) << "events come from the frame, not from show()";
  // The kept script is used in the first frame. A failed ending still closes the video, but
  // without a reward, and adds to failures.
  frames(1);
  EXPECT_EQ(heard, (Heard{"loaded", "closed"}));
  EXPECT_EQ(net->state().rewarded.failures, 1);

  heard.clear();
  video.loadAd({}, "");  // fill 0 and no script: fails
  frames(1);
  EXPECT_EQ(heard, Heard{"failed: No fill"});
  const auto s = net->state();
  EXPECT_EQ(s.rewarded.shows, 2);
  EXPECT_EQ(s.rewarded.rewards, 1);
}

TEST_F(Net, TheBannerStripShowsOnlyWhenLoadedAndShownAndGoesWithItsView) {
  make({.latencyMs = 0});
  auto banner = net->createBanner("unit", tr::AdSize::SmartBanner, tr::AdPosition::Top);
  banner->loadAd({});
  // Hidden before the load has finished: a load that arrives must not bring the strip up by
  // itself.
  banner->hide();
  frames(1);
  EXPECT_FALSE(on("AdOverlay/AdBanner"));
  banner->show();
  frames(1);
  EXPECT_TRUE(on("AdOverlay/AdBanner"));
  EXPECT_NE(
      engine.findAny("AdOverlay/AdBanner/AdBadge/AdBadgeText")->getComponent<tr::Text>()->text, "");
  engine.scenes().catalogue().add("Empty", [](tr::Scene&) {});
  engine.scenes().loadScene("Empty");
  frames(1);
  EXPECT_TRUE(on("AdOverlay/AdBanner")) << "the overlay survives scene loads";
  banner->destroy();
  frames(1);
  EXPECT_FALSE(on("AdOverlay/AdBanner"));
  banner.reset();
  frames(1);
  net.reset();
  frames(1);  // the overlay outlives the network harmlessly
}

// The banner's "AD" mark and its line keep inside the strip at every window size and density.
TEST_F(Net, TheBannerMarkKeepsInsideItsStripOnEveryScreen) {
  make({.latencyMs = 0});
  auto banner = net->createBanner("unit", tr::AdSize::SmartBanner, tr::AdPosition::Top);
  banner->loadAd({});
  banner->show();
  // Reads the screen at each call, so the same names give new pixel rectangles after setScreen().
  // The named object must exist.
  auto rect = [&](const char* name) {
    return engine.findAny(name)->getComponent<tr::RectTransform>()->screenRect(engine.screen());
  };
  struct Screen {
    int width, height;
    float dpi;
  };
  // 2560x1440 appears at two densities: 1440 px are 2400 density units at 96 dpi and about 549 at
  // 420, so size and density are tried apart.
  for (Screen s :
       {Screen{800, 600, 96.f}, Screen{1024, 768, 96.f}, Screen{1280, 720, 96.f},
        Screen{2560, 1440, 96.f}, Screen{2560, 1440, 420.f}, Screen{2340, 1080, 420.f}}) {
    engine.setScreen({s.width, s.height, s.dpi});
    frames(1);
    const tr::Rect strip = rect("AdOverlay/AdBanner");
    for (const char* part :
         {"AdOverlay/AdBanner/AdBadge", "AdOverlay/AdBanner/AdBadge/AdBadgeText"}) {
      const tr::Rect r = rect(part);
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                   std::to_string(static_cast<int>(s.dpi)) + " dpi: " + part);
      EXPECT_GE(r.y, strip.y);
      EXPECT_LE(r.y + r.height, strip.y + strip.height);
      EXPECT_GE(r.x, strip.x);
    }
    const float font = engine.findAny("AdOverlay/AdBanner/AdBadge/AdBadgeText")
                           ->getComponent<tr::Text>()
                           ->fontSize;
    // fontSize is in canvas units; the canvas scale turns it into pixels, the unit of
    // strip.height. A text's rectangle can fit while its letters are taller, which the checks
    // above would not show.
    const float scale =
        engine.findAny("AdOverlay")->getComponent<tr::Canvas>()->scaleFactor(engine.screen());
    EXPECT_LE(font * scale, strip.height) << s.width << "x" << s.height << ": the word fits too";
  }
}
