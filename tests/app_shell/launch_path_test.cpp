// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/menus.h"
#include "app_shell/scene_fader.h"
#include "app_shell/splash.h"
#include "app_shell/toast.h"
#include "platform/analytics.h"

using test::MenuFixture;

// The scene is sampled at 2 s and again at 3 s: the splash must be over by the first mark with the
// launch scene still up, and the launch scene must be done by the second. A change to either
// duration means moving these marks.
TEST(LaunchPath, AFreshStoreGoesFromTheSplashToTheHomeScreenWithTheDelegateAlive) {
  MenuFixture f;
  f.open("SplashScene", false);
  EXPECT_EQ(f.active(), "SplashScene");
  f.seconds(2.f);
  EXPECT_EQ(f.active(), "LaunchScene");
  f.seconds(1.f);
  ASSERT_EQ(f.active(), "IndexScene");
  tr::GameObject* delegate = f.engine->find("Appdelegate");
  ASSERT_NE(delegate, nullptr);
  EXPECT_EQ(appDelegate::Instance, delegate->getComponent<appDelegate>());
  EXPECT_EQ(f.pref("isFirstLaunch"), 1);
  EXPECT_EQ(f.pref("CAR_UNLOCKED_0"), 10);
  EXPECT_EQ(f.pref("CAR_UNLOCKED_1"), 0);
  EXPECT_EQ(f.store->getString("BUILD_TYPE"), "google");
  EXPECT_EQ(f.store->getString("CONFIGVALUE"), "1");
  EXPECT_FALSE(f.store->getString("TIMEVALUE").empty());
  EXPECT_EQ(f.pref("COINS"), 1000);
  EXPECT_TRUE(f.shown("PlayButton"));
  // The splash's canvas stays, its logo hidden.
  EXPECT_NE(f.find("SplashCanvas"), nullptr);
  EXPECT_FALSE(f.find("Logo")->getComponent<tr::Image>()->enabled());
  EXPECT_EQ(f.engine->eventLog().events().front().name, "custom_progress_event");
}

// A key, a click or a tap skips the logo and the launch fade: the home screen is up within a
// few frames, with the launch work done as on the long way round.
TEST(LaunchPath, APressSkipsTheSplashToTheHomeScreen) {
  enum class Press { Key, Click, Tap };
  for (Press p : {Press::Key, Press::Click, Press::Tap}) {
    MenuFixture f;
    f.open("SplashScene", false);
    f.frames(5);
    // A key or a click goes down and up before the next frame, while the tap begins, lasts two
    // frames and then ends, so its release is first seen by the frames run after this call.
    auto press = [&] {
      tr::Input& in = f.engine->input();
      if (p == Press::Key) in.feedKey(tr::Key::Space, true), in.feedKey(tr::Key::Space, false);
      if (p == Press::Click) in.feedMouseButton(0, true), in.feedMouseButton(0, false);
      if (p == Press::Tap) in.feedTouch(1, tr::TouchPhase::Began, {50.f, 50.f});
      f.frames(2);
      if (p == Press::Tap) in.feedTouch(1, tr::TouchPhase::Ended, {50.f, 50.f});
    };
    press();
    f.frames(2);
    ASSERT_EQ(f.active(), "IndexScene") << "one press is the whole way " << static_cast<int>(p);
    EXPECT_NE(appDelegate::Instance, nullptr);
    EXPECT_EQ(f.pref("CAR_UNLOCKED_0"), 10) << "the launch work is done all the same";
    EXPECT_FALSE(f.shown("ExitPanel")) << "the press that skipped is not the home screen's";
  }
}

TEST(LaunchPath, ASecondLaunchKeepsTheGaragesUnlocksAndTheStoreBuild) {
  MenuFixture first;
  first.open("IndexScene");
  // Each value is moved off what a fresh launch leaves (0, google and 1 in the first test), so the
  // checks can tell a key that is kept from one that is rewritten.
  first.store->setInt("CAR_UNLOCKED_1", 10);
  first.store->setString("BUILD_TYPE", "samsung");
  first.store->setString("CONFIGVALUE", "2");
  MenuFixture second(first.store);
  second.open("IndexScene");
  EXPECT_EQ(second.pref("CAR_UNLOCKED_1"), 10);
  EXPECT_EQ(second.store->getString("BUILD_TYPE"), "samsung");
  EXPECT_EQ(second.store->getString("CONFIGVALUE"), "1") << "the defaults are written every launch";
}

TEST(LaunchPath, ASecondDelegateRunsTheLaunchEventsAgainButTheFirstStaysRegistered) {
  MenuFixture f;
  f.open("IndexScene");
  appDelegate* first = appDelegate::Instance;
  // Serves as a marker: it reads 1 again at the end only if the second delegate has repeated the
  // launch work.
  f.store->setString("CONFIGVALUE", "2");
  // Additive loading leaves the home screen in place, so the second delegate starts while the
  // first is alive.
  f.engine->scenes().loadScene("LaunchScene", tr::LoadMode::Additive);
  f.frames(1);
  EXPECT_EQ(appDelegate::Instance, first);
  int launches = 0;
  for (const auto& e : f.engine->eventLog().events()) launches += e.name == "custom_progress_event";
  EXPECT_EQ(launches, 2);
  EXPECT_EQ(f.store->getString("CONFIGVALUE"), "1");
}

TEST(LaunchPath, TheBannerHeightFollowsTheScreensDensityAndSize) {
  struct Case {
    tr::ScreenInfo screen;
    int height;
  };
  // The expected pixels are 32 or 90 times the density, which is dpi over 160. So 1080 x 2340 at
  // 480 dpi has density 3, 780 units of height and a diagonal of about 5.4 inches, giving 32 x 3 =
  // 96; 1248 x 1664 at 256 dpi has density 1.6 and 8.125 inches, giving 90 x 1.6 = 144.
  for (const Case& c : {
           // 720 density units of height exactly: the small banner.
           Case{{1280, 720, 160.f}, 32},
           // At 320 dpi (a density of 2) the small banner is 64 pixels.
           Case{{1280, 1440, 320.f}, 64},
           // Taller than 720 units, under 6.5 inches: still small.
           Case{{1080, 2340, 480.f}, 96},
           // 6.5 inches of diagonal exactly (3.9 × 5.2 at 160 dpi), over 720 units: large.
           Case{{624, 832, 160.f}, 90},
           Case{{1248, 1664, 256.f}, 144},
           Case{{1560, 2080, 320.f}, 180},
       }) {
    EXPECT_EQ(appDelegate::CalculateHeight(c.screen), c.height)
        << c.screen.width << "x" << c.screen.height << "@" << c.screen.dpi;
  }
  EXPECT_NEAR(appDelegate::DeviceDiagonalSizeInInches({1560, 2080, 320.f}), 8.125f, 1e-4f);
  EXPECT_EQ(appDelegate::Line({1080, 2340, 420.f}), "Three");
  EXPECT_EQ(appDelegate::CalculateHeight({800, 600, 0.f}), 0) << "no density, no banner";
}

TEST(LaunchPath, TheSplashWithNoImagesMovesOnAtOnce) {
  tr::Engine engine;
  engine.catalogue().add("Logo", [](tr::Scene& s) {
    tr::GameObject& c = s.createObject("Canvas");
    c.addComponent<tr::Canvas>();
    c.addComponent<tr::RectTransform>();
    s.createObject("Picture", &c).addComponent<tr::Image>();
    c.addComponent<Splash>();  // no images
  });
  engine.catalogue().add("Next", [](tr::Scene&) {});
  engine.scenes().loadScene("Logo");
  engine.tick(1.f / 60.f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
  // The picture belongs to the first scene and was never handed to the splash, yet it must still
  // be found after the move, with its image switched off.
  EXPECT_FALSE(engine.findAny("Picture")->getComponent<tr::Image>()->enabled());
}

namespace {

// Steps until the fader's load activates; the counter's labels seen on the way.
struct FaderRun {
  std::vector<std::string> counts;
  bool pleaseWait = false;
  float seconds = 0.f;
};

FaderRun runFader(MenuFixture& f, const std::string& scene) {
  FaderRun run;
  auto& fader = f.component<SceneFader>("SceneFader");
  fader.Transition(scene);
  fader.Transition(scene);  // a second press starts nothing
  // What the frame shows, read where it is drawn: the fader goes with the old scene.
  tr::Ref<tr::Text> percentage = fader.percentage, loading = fader.loading;
  tr::Ref<tr::Image> overlay = fader.fadeOutUIImage;
  // The hook refers to this function's locals, so it has to be cleared before the return; left
  // set, a later frame would write to a dead run.
  f.engine->setRenderHook([&] {
    // The three references come from the same fader and go with the same scene, so one null check
    // stands for them all.
    if (!percentage) return;
    EXPECT_LE(overlay->color.a, 1.f);
    const std::string& p = percentage->text;
    if (!p.empty() && (run.counts.empty() || run.counts.back() != p)) run.counts.push_back(p);
    run.pleaseWait = run.pleaseWait || loading->text == "Please Wait";
  });
  const std::string from = f.active();
  // The limit of 1200 frames, 20 s, turns a load that never activates into a failed scene check in
  // the caller instead of an endless loop.
  for (int i = 0; i < 60 * 20 && f.active() == from; ++i) {
    f.frames(1);
    run.seconds += 1.f / 60.f;
  }
  f.engine->setRenderHook({});
  return run;
}

}  // namespace

TEST(SceneFader, IntoTheGameTheCounterTakesItsTenSecondsAndNeverPassesAHundred) {
  MenuFixture f;
  f.open("LevelScene");
  FaderRun run = runFader(f, "GameScene");
  EXPECT_EQ(f.active(), "GameScene");
  EXPECT_NEAR(run.seconds, 1.2f + 10.2f, 0.3f);
  // Labels are recorded once per change, so 0% first and 100% at index 50 means 51 labels, two
  // points apart on average. The assertion also keeps the index below within range.
  ASSERT_GE(run.counts.size(), 51u);
  EXPECT_EQ(run.counts.front(), "0%");
  EXPECT_EQ(run.counts[50], "100%");
  for (const auto& c : run.counts) {
    if (c.back() == '%') {
      EXPECT_LE(std::stoi(c), 100) << c;
    }
  }
  EXPECT_TRUE(run.pleaseWait);
}

TEST(SceneFader, IntoAnyOtherSceneTheCounterStepsEveryFrame) {
  MenuFixture f;
  f.open("LevelScene");
  FaderRun run = runFader(f, "SettingsScene");
  EXPECT_EQ(f.active(), "SettingsScene");
  EXPECT_LT(run.seconds, 1.2f + 1.2f);
  EXPECT_FALSE(run.pleaseWait);
}

TEST(Toast, FadesInHoldsAndOutThenGivesTheLabelItsColourBack) {
  for (int duration : {0, 2}) {
    MenuFixture f;
    f.open("IndexScene");
    tr::GameObject& o = *f.find("ToastText");
    auto& toast = *o.getComponent<Toast>();
    tr::Text& label = *o.getComponent<tr::Text>();
    // Red is neither the toast's own colour nor likely to be mistaken for it, so finding it again
    // at the end proves the label's colour was restored.
    label.color = {1.f, 0.f, 0.f, 1.f};
    toast.showToast("Saved", duration);
    f.frames(1);
    EXPECT_TRUE(label.enabled());
    EXPECT_EQ(label.text, "Saved");
    EXPECT_NE(label.color, tr::Vec4(1.f, 0.f, 0.f, 1.f)) << "the toast's own yellow";
    // The fades add about a second to the hold. With a duration of 2 the label is still up at
    // about 2.9 s and gone by about 3.2 s; with 0 the marks are about 0.9 s and 1.2 s.
    f.seconds(static_cast<float>(duration) + 0.9f);
    EXPECT_TRUE(label.enabled()) << duration;
    f.seconds(0.25f);
    EXPECT_FALSE(label.enabled()) << duration;
    EXPECT_EQ(label.color, tr::Vec4(1.f, 0.f, 0.f, 1.f));
  }
}

TEST(Toast, TheHomeScreenPutsUpTheApplicationsNotices) {
  MenuFixture f;
  // The notice is queued before the scene with the toast exists, so the application has to keep it
  // until the home screen can show it.
  f.engine->application().addNotice("Your progress file was damaged and was set aside.");
  f.open("IndexScene");
  f.frames(2);
  EXPECT_EQ(f.text("ToastText"), "Your progress file was damaged and was set aside.");
  EXPECT_TRUE(f.find("ToastText")->getComponent<tr::Text>()->enabled());
}
