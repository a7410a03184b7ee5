// SPDX-License-Identifier: MIT
// The launch path's fades and the fader into a level, a frame at a time at the fixed frame time:
// what each frame draws, and the frame on which the next scene takes over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/menus.h"
#include "app_shell/scene_fader.h"
#include "app_shell/splash.h"

using test::MenuFixture;

namespace {

constexpr float kFrame = 1.f / 60.f;

// One drawn frame: the opacity of the image that fades, whether it is drawn at all, the active
// scene and the fader's counter.
struct Frame {
  float alpha = -1.f;
  bool drawn = false;
  std::string scene;
  std::string counter;
};

// Steps `frames` frames and keeps the state after each: [0] before the first step, [k] after
// the k-th (what frame k drew, a scene change at its end included). `image` and `label` are
// looked up every frame: the fading image may come with a later scene.
std::vector<Frame> trace(MenuFixture& f, int frames, const std::function<tr::Image*()>& image,
                         const std::function<tr::Text*()>& label = {}) {
  std::vector<Frame> out;
  auto sample = [&] {
    Frame fr;
    fr.scene = f.active();
    if (tr::Image* i = image()) {
      fr.alpha = i->color.a;
      fr.drawn = i->isActiveAndEnabled();
    }
    if (label) {
      if (tr::Text* t = label()) fr.counter = t->text;
    }
    out.push_back(fr);
  };
  sample();
  for (int i = 0; i < frames; ++i) {
    f.frames(1);
    sample();
  }
  return out;
}

// The first frame, from `from` on, drawn while `scene` is active; -1 when none is.
int firstFrameOf(const std::vector<Frame>& frames, const std::string& scene, int from = 0) {
  for (int i = from; i < static_cast<int>(frames.size()); ++i) {
    if (frames[i].scene == scene) return i;
  }
  return -1;
}

int frameAt(float seconds) {
  return static_cast<int>(seconds / kFrame + 0.5f);
}

struct Sample {
  float seconds;  // after the fade's first frame
  float alpha;
};

void expectSamples(const std::vector<Frame>& frames, int first, std::initializer_list<Sample> table,
                   const char* what) {
  for (const Sample& s : table) {
    const int i = first + frameAt(s.seconds);
    ASSERT_LT(i, static_cast<int>(frames.size())) << what << " at " << s.seconds << " s";
    EXPECT_NEAR(frames[i].alpha, s.alpha, 1e-3f) << what << " at " << s.seconds << " s";
  }
}

// Opacity only ever grows, and stays inside 0…1, from `first` up to (not including) `end`.
void expectRisingAndClamped(const std::vector<Frame>& frames, int first, int end,
                            const char* what) {
  for (int i = first; i < end; ++i) {
    EXPECT_GE(frames[i].alpha, 0.f) << what << ", frame " << i;
    EXPECT_LE(frames[i].alpha, 1.f) << what << ", frame " << i;
    if (i > first) {
      EXPECT_GE(frames[i].alpha, frames[i - 1].alpha) << what << ", frame " << i;
    }
  }
}

}  // namespace

TEST(Fades, TheLogoFadesInHoldsAndTheNextSceneLoadsAfterItsTimes) {
  MenuFixture f;
  f.engine->scenes().loadScene("SplashScene");
  Splash& splash = f.component<Splash>("SplashCanvas");  // its object outlives the scene
  std::vector<Frame> frames = trace(f, 180, [&] { return splash.uiImage.get(); });
  // The scene's times: in 0.45 s, held 0.9 s, then 0.25 s fully opaque before moving on.
  ASSERT_FLOAT_EQ(splash.fadeTime, 0.45f);
  ASSERT_FLOAT_EQ(splash.displayTime, 0.9f);
  ASSERT_FLOAT_EQ(splash.fadeOutTime1, 0.25f);
  // The splash starts on the first frame, and that frame draws the logo transparent. The fade's
  // 27th step lands a rounding short of 1, so the hold shows that (the 28th is never shown).
  constexpr int first = 1;
  expectSamples(frames, first,
                {{0.f, 0.f},
                 {0.1f, 0.1f / 0.45f},
                 {0.25f, 0.25f / 0.45f},
                 {0.4f, 0.4f / 0.45f},
                 {0.5f, 1.f},
                 {1.3f, 1.f},
                 {1.5f, 1.f}},
                "the logo");
  EXPECT_LT(frames[first + frameAt(1.3f)].alpha, 1.f) << "held below 1";
  const int next = firstFrameOf(frames, "LaunchScene") - first;
  // 1.6 s of the splash's own times, and up to a frame more for each of its three stages.
  EXPECT_GE(next, frameAt(1.6f)) << "the splash moved on early";
  EXPECT_LE(next, frameAt(1.6f) + 3) << "the splash moved on late";
  expectRisingAndClamped(frames, first, first + next, "the logo");
  for (int i = first; i < first + next; ++i) EXPECT_TRUE(frames[i].drawn) << "frame " << i;
  for (int i = first + next; i < static_cast<int>(frames.size()); ++i) {
    EXPECT_FALSE(frames[i].drawn) << "the logo is hidden once the next scene is up, frame " << i;
  }
  EXPECT_NE(f.find("SplashCanvas"), nullptr) << "its canvas stays for the run";
}

TEST(Fades, TheLogosHoldShowsTheLastOpacityItsFadeShowedBelowOneThenTurnsOpaque) {
  // Fade times that are no whole number of frames: the step that would pass 1 is not shown.
  struct Case {
    float fadeTime;
    float held;  // the last fade-in step below 1, in frames / (fadeTime * 60)
  };
  for (const Case c : {Case{0.43f, 25.f / 25.8f}, Case{0.37f, 22.f / 22.2f}}) {
    MenuFixture f;
    f.engine->scenes().loadScene("SplashScene");
    Splash& splash = f.component<Splash>("SplashCanvas");
    splash.fadeTime = c.fadeTime;  // before its first frame, where the cycle starts
    std::vector<Frame> frames = trace(f, 120, [&] { return splash.uiImage.get(); });
    constexpr int first = 1;
    const float fadeEnd = c.held * c.fadeTime;  // the time of the last step shown
    expectSamples(frames, first,
                  {{fadeEnd - kFrame, c.held - kFrame / c.fadeTime},
                   {fadeEnd, c.held},
                   {fadeEnd + 2.f * kFrame, c.held},
                   {fadeEnd + splash.displayTime - 2.f * kFrame, c.held},
                   {c.fadeTime + splash.displayTime + 3.f * kFrame, 1.f}},
                  "the logo");
    expectRisingAndClamped(frames, first, first + frameAt(1.4f), "the logo");
  }
}

TEST(Fades, TheLaunchScreensOverlayDarkensFromAFifthToOpaqueThenTheHomeScreenOpens) {
  MenuFixture f;
  f.engine->scenes().loadScene("SplashScene");
  tr::Ref<tr::Image> overlay;
  auto find = [&]() -> tr::Image* {
    if (!overlay && f.active() == "LaunchScene") {
      if (auto* screen = f.find("LaunchCanvas")->getComponent<SplashScreen>()) {
        overlay = screen->fadeOutUIImage;
      }
    }
    return overlay.get();
  };
  std::vector<Frame> frames = trace(f, 260, find);
  const int first = firstFrameOf(frames, "LaunchScene");
  ASSERT_GE(first, 0);
  // From 0.2 by a frame's time over 0.8 s a frame: 1.0 after 0.64 s.
  expectSamples(frames, first,
                {{0.f, 0.2f},
                 {0.25f, 0.2f + 0.25f / 0.8f},
                 {0.5f, 0.2f + 0.5f / 0.8f},
                 {0.6f, 0.2f + 0.6f / 0.8f}},
                "the overlay");
  const int home = firstFrameOf(frames, "IndexScene", first);
  ASSERT_GE(home, 0) << "the home screen never opened";
  EXPECT_GE(home - first, frameAt(0.64f)) << "the home screen opened before the fade's end";
  EXPECT_LE(home - first, frameAt(0.64f) + 2) << "the home screen opened late";
  expectRisingAndClamped(frames, first, home, "the overlay");
  EXPECT_GT(frames[home - 1].alpha, 0.97f) << "the last frame before the home screen is dark";
}

namespace {

// The fader of the level selection screen, asked to go to `scene`, frame by frame until the
// scene is up (or 14 s passed).
struct FaderTrace {
  std::vector<Frame> frames;
  int arrived = -1;  // the first frame drawn by the new scene
};

FaderTrace runFader(const std::string& scene) {
  MenuFixture f;
  f.store->setInt("LevelNo", 1);
  f.store->setInt("Mode", 2);
  f.open("LevelScene");
  auto& fader = f.component<SceneFader>("SceneFader");
  tr::Ref<tr::Image> overlay = fader.fadeOutUIImage;
  tr::Ref<tr::Text> percentage = fader.percentage;
  fader.Transition(scene);
  FaderTrace t;
  t.frames = trace(
      f, frameAt(14.f), [&] { return overlay.get(); }, [&] { return percentage.get(); });
  t.arrived = firstFrameOf(t.frames, scene);
  return t;
}

}  // namespace

TEST(Fades, TheFaderDarkensInPointEightSecondsCountsTenPointTwoAndOpensTheGameOnTime) {
  FaderTrace t = runFader("GameScene");
  ASSERT_GE(t.arrived, 0) << "the game scene never opened";
  expectSamples(t.frames, 0,
                {{0.f, 0.f},
                 {0.2f, 0.25f},
                 {0.5f, 0.625f},
                 {0.75f, 0.9375f},
                 {0.8f, 1.f},
                 {1.1f, 1.f},
                 {6.f, 1.f},
                 {11.f, 1.f}},
                "the fader");
  expectRisingAndClamped(t.frames, 0, t.arrived, "the fader");
  // The counter starts when the fade ends (1.2 s) and shows each even value for 0.2 s.
  struct Count {
    float seconds;
    const char* shown;
  };
  for (Count c : {Count{1.15f, ""}, Count{1.25f, "0%"}, Count{1.45f, "2%"}, Count{3.25f, "20%"},
                  Count{6.25f, "50%"}, Count{11.25f, "100%"}}) {
    EXPECT_EQ(t.frames[frameAt(c.seconds)].counter, c.shown) << c.seconds << " s";
  }
  // The fade's 1.2 s and the counter's 10.2 s, and a frame or two to hand the scene over.
  EXPECT_GE(t.arrived, frameAt(1.2f + 10.2f)) << "the game opened before the counter's end";
  EXPECT_LE(t.arrived, frameAt(1.2f + 10.2f) + 3) << "the game opened late";
  for (int i = 0; i < t.arrived; ++i) {
    EXPECT_TRUE(t.frames[i].drawn) << "the overlay covers the whole wait, frame " << i;
    EXPECT_EQ(t.frames[i].scene, "LevelScene");
  }
}

TEST(Fades, IntoAnotherSceneTheFaderCountsAStepAFrameAfterTheSameFade) {
  FaderTrace t = runFader("SettingsScene");
  ASSERT_GE(t.arrived, 0);
  expectSamples(t.frames, 0, {{0.2f, 0.25f}, {0.5f, 0.625f}, {0.8f, 1.f}, {1.1f, 1.f}},
                "the fader");
  expectRisingAndClamped(t.frames, 0, t.arrived, "the fader");
  const int counting = frameAt(1.2f) + 1;
  for (int k = 0; k <= 50; ++k) {
    EXPECT_EQ(t.frames[counting + k].counter, std::to_string(2 * k) + "%") << "frame " << k;
  }
  EXPECT_GE(t.arrived, counting + 51);
  EXPECT_LE(t.arrived, counting + 53);
}
