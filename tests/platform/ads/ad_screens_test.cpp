// SPDX-License-Identifier: MIT
// The simulated network's adverts as a player sees them, drawn by the real renderer offscreen.
// Set AD_SCREENS_DIR to keep the pictures.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ads/simulated_network.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/window.h"

namespace {

// A screenshot decoded into memory, three bytes a pixel, top row first. px is null when the file
// could not be read, so check it before calling at().
struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
  tr::Vec3 at(float fx, float fy) const {  // fy from the top
    // Fractions become pixels, with the far edge held inside: at a width of 640, 0.5 gives 320 and
    // 1.0 gives 639 instead of 640.
    const int x = std::min(w - 1, static_cast<int>(fx * w));
    const int y = std::min(h - 1, static_cast<int>(fy * h));
    const unsigned char* p = px.get() + (y * w + x) * 3;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
  }
};

// The engine is declared before the network built on it, since members are destroyed in reverse
// order. frames() moves time on without drawing, and shot() draws the state reached by then.
struct AdScreens : ::testing::Test {
  tr::Engine engine;
  std::unique_ptr<tr::GameWindow> window;
  std::unique_ptr<tr::SimulatedAdNetwork> net;

  void SetUp() override {
    // Set before the window opens, since SDL reads its driver choice when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    tr::WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.frameRate = tr::FrameRate::Uncapped;
    std::string error;
    window = tr::GameWindow::open(o, &error);
    // Skips the test body, but TearDown still runs; resetting the null pointers there does
    // nothing.
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    engine.setScreen({640, 360, 160.f});
    engine.catalogue().add(
        "Sky", [](tr::Scene& s) { s.createObject("Camera").addComponent<tr::Camera>(); });
    engine.scenes().loadScene("Sky");
    // The frame counts below rest on these: at 60 frames a second the close control is due after
    // 30 frames and the video ends after 240.
    net = std::make_unique<tr::SimulatedAdNetwork>(
        engine, tr::AdSimulationOptions{
                    .latencyMs = 0, .interstitialCloseDelayMs = 500, .videoSeconds = 4});
    net->initialize("");
  }
  void TearDown() override {
    window.reset();
    net.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.f / 60.f);
  }
  Picture shot(const std::string& name) {
    window->draw(engine);
    const char* dir = std::getenv("AD_SCREENS_DIR");
    const std::filesystem::path path =
        std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
        ("ad-" + name + ".png");
    std::string error;
    EXPECT_TRUE(window->screenshot(path.string(), &error)) << error;
    Picture p;
    int channels = 0;
    p.px.reset(stbi_load(path.c_str(), &p.w, &p.h, &channels, 3));
    if (!dir) std::filesystem::remove(path);
    return p;
  }
};

// White is bright in red and green too; the low limit on blue is what tells yellow from it.
bool yellow(tr::Vec3 c) {
  return c.x > 0.85f && c.y > 0.6f && c.z < 0.3f;
}
bool dark(tr::Vec3 c) {
  return c.x < 0.2f && c.y < 0.2f && c.z < 0.25f;
}

}  // namespace

TEST_F(AdScreens, TheBannerIsAStripAtTheTopMarkedAd) {
  const Picture before = shot("none");
  auto banner = net->createBanner("", tr::AdSize::SmartBanner, tr::AdPosition::Top);
  banner->loadAd({});
  frames(2);
  const Picture p = shot("banner");
  ASSERT_TRUE(p.px);
  // 360 px at 160 dpi is 360 density units: a 32-unit strip, one eleventh of the height.
  EXPECT_TRUE(dark(p.at(0.5f, 0.03f))) << "the strip";
  EXPECT_EQ(p.at(0.5f, 0.5f).x, before.at(0.5f, 0.5f).x) << "the scene below is untouched";
  bool badge = false;
  // Row 16 of 360 is the middle of the 32-pixel strip. Steps of 0.005 are about 3 pixels, and one
  // yellow hit is enough.
  for (float x = 0.f; x < 0.15f; x += 0.005f) badge = badge || yellow(p.at(x, 0.045f));
  EXPECT_TRUE(badge) << "the yellow AD mark at the left of the strip";
}

TEST_F(AdScreens, TheInterstitialCoversTheScreenWithACardAndLaterACloseControl) {
  auto ad = net->createInterstitial("");
  ad->loadAd({});
  frames(1);
  ad->show();
  frames(2);
  const Picture early = shot("interstitial");
  ASSERT_TRUE(early.px);
  const tr::Vec3 card = early.at(0.5f, 0.42f);
  EXPECT_GT(card.z, card.x + 0.2f) << "a blue card in the middle";
  EXPECT_TRUE(dark(early.at(0.03f, 0.5f))) << "the game dims behind it";
  // 42 frames since show() make 700 ms, past the 500 ms delay; the first picture was taken at 33
  // ms.
  frames(40);
  const Picture later = shot("interstitial-close");
  bool closeMark = false;
  for (float x = 0.9f; x < 0.99f; x += 0.005f) {
    const tr::Vec3 c = later.at(x, 0.11f);
    closeMark = closeMark || (c.x > 0.8f && c.y > 0.8f && c.z > 0.8f);
  }
  EXPECT_TRUE(closeMark) << "the close control top right";
}

TEST_F(AdScreens, TheRewardedVideoRunsItsCountdownAndProgress) {
  auto& video = net->rewardBasedVideo();
  video.loadAd({}, "");
  frames(1);
  video.show();
  // 120 frames are 2 of the 4 seconds, so the fill should end near the middle, short of 0.88.
  frames(120);
  const Picture p = shot("rewarded");
  ASSERT_TRUE(p.px);
  bool progress = false;
  for (float x = 0.1f; x < 0.9f; x += 0.01f) progress = progress || yellow(p.at(x, 0.87f));
  EXPECT_TRUE(progress) << "half the yellow progress bar";
  EXPECT_FALSE(yellow(p.at(0.88f, 0.87f))) << "only half";
  // 260 frames in all, 4.3 s: the countdown is over but the video is still on screen with its bar
  // full. It has closed by frame 320.
  frames(140);
  const Picture earned = shot("rewarded-earned");
  EXPECT_TRUE(yellow(earned.at(0.88f, 0.87f))) << "full at the reward";
  frames(60);
  EXPECT_FALSE(net->state().rewarded.showing) << "and closed a moment later";
}
