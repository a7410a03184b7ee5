// SPDX-License-Identifier: MIT
// Renders through the real binary under Xvfb with software OpenGL and looks at the picture.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>
#include "../support/state_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/scene_fixture.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
  const unsigned char* at(int x, int yFromTop) const {
    return px.get() + (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)) *
                          3;
  }
};

bool haveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

Picture render(const std::string& args) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("threeroads-render-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string png = (dir / "shot.png").string();
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          std::string(THREEROADS_PATH) + "' --headless --screenshot '" + png +
                          "' --prefs '" + (dir / "p.sqlite").string() + "' " + args +
                          " > /dev/null 2>&1";
  Picture p;
  if (std::system(cmd.c_str()) != 0) return p;
  int channels = 0;
  p.px.reset(stbi_load(png.c_str(), &p.w, &p.h, &channels, 3));
  fs::remove_all(dir);
  return p;
}

// Runs a drive session in a window with `commands` (one JSON command a line) ending in a
// screenshot, and loads it.
Picture drive(const std::string& args, const std::string& commands) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("threeroads-drive-shot-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string png = (dir / "shot.png").string();
  const std::string input = (dir / "in.txt").string();
  {
    std::FILE* f = std::fopen(input.c_str(), "w");
    std::fprintf(f, "%s{\"cmd\":\"screenshot\",\"path\":\"%s\"}\n", commands.c_str(), png.c_str());
    std::fclose(f);
  }
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          std::string(THREEROADS_PATH) + "' --drive --prefs '" +
                          (dir / "p.sqlite").string() + "' " + args + " < '" + input +
                          "' > /dev/null 2>&1";
  Picture p;
  if (std::system(cmd.c_str()) == 0) {
    int channels = 0;
    p.px.reset(stbi_load(png.c_str(), &p.w, &p.h, &channels, 3));
  }
  fs::remove_all(dir);
  return p;
}

// "GameScene" laid out headless at the window's size, to find where an element is drawn.
struct HeadlessLayout : test::SceneFixture {
  explicit HeadlessLayout(int level) {
    store->setInt("LevelNo", level);
    store->setInt("Mode", 2);
    engine.setScreen({1280, 720, 96.f});
    engine.scenes().loadScene("GameScene");
  }
  tr::Rect rectOf(tr::GameObject& o) {
    return o.getComponent<tr::RectTransform>()->screenRect(engine.screen());
  }
};

float brightness(const unsigned char* c) {
  return (c[0] + c[1] + c[2]) / 3.f;
}

}  // namespace

TEST(Render, TheTestTrackShowsSkyAboveGroundAndIsNotUniform) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  Picture p = render("--scene TestTrack --frames 30");
  ASSERT_TRUE(p.px) << "no picture";
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  // Sky at the top edge (away from the HUD): blue over red.
  const unsigned char* sky = p.at(400, 5);
  EXPECT_GT(sky[2], sky[0] + 30) << "sky should be blue";
  // Grass on the left below the horizon: green over blue and red.
  const unsigned char* grass = p.at(40, 250);
  EXPECT_GT(grass[1], grass[2] + 20) << "grass should be green";
  EXPECT_GT(grass[1], grass[0]);
  // Not one colour: many distinct shades.
  int distinct = 0;
  unsigned last = 0;
  for (int y = 0; y < p.h; y += 17) {
    for (int x = 0; x < p.w; x += 31) {
      const unsigned char* c = p.at(x, y);
      unsigned key = (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
      if (key != last) ++distinct;
      last = key;
    }
  }
  EXPECT_GT(distinct, 100);
}

TEST(Render, AUiElementIsDrawnWhereItsLayoutAndHitTestSayItIs) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  Picture p = render("--level 4 --frames 10");
  ASSERT_TRUE(p.px);
  // The countdown display's rect, worked out headless with the same layout and hit test.
  HeadlessLayout layout(4);
  tr::GameObject* timer = layout.engine.findAny("TimerBtn");
  ASSERT_NE(timer, nullptr);
  const tr::Rect r = layout.rectOf(*timer);
  const tr::Vec2 centre{r.x + r.width / 2.f, r.y + r.height / 2.f};
  EXPECT_EQ(layout.engine.eventSystem().raycast(centre), timer);
  // Dark panel pixels just inside its left edge, sky just outside it.
  const int row = 720 - static_cast<int>(centre.y);
  const unsigned char* inside = p.at(static_cast<int>(r.x) + 6, row);
  const unsigned char* outside = p.at(static_cast<int>(r.x) - 6, row);
  EXPECT_LT(brightness(inside), 90.f);
  EXPECT_GT(brightness(outside), 150.f);
}

TEST(Render, ADriveSessionWithADisplayTakesScreenshotsAndOldOpenGLIsRefused) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("threeroads-drive-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string png = (dir / "drive.png").string();
  const std::string input = (dir / "in.txt").string();
  {
    std::FILE* f = std::fopen(input.c_str(), "w");
    std::fprintf(f, "{\"cmd\":\"step\",\"frames\":5}\n{\"cmd\":\"screenshot\",\"path\":\"%s\"}\n",
                 png.c_str());
    std::fclose(f);
  }
  const std::string run = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          std::string(THREEROADS_PATH) + "' --drive --scene TestTrack --prefs '" +
                          (dir / "p.sqlite").string() + "' < '" + input + "' > '" +
                          (dir / "out.txt").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_TRUE(fs::exists(png));
  EXPECT_GT(fs::file_size(png), 10000u);

  // A context below 3.3 is refused with a clear message and a non-zero exit.
  const std::string old =
      "MESA_GL_VERSION_OVERRIDE=3.0 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "
      "-s '-screen 0 640x480x24' '" +
      std::string(THREEROADS_PATH) + "' --headless --screenshot '" + (dir / "old.png").string() +
      "' --frames 1 --prefs '" + (dir / "p2.sqlite").string() + "' 2> '" +
      (dir / "err.txt").string() + "'";
  EXPECT_NE(std::system(old.c_str()), 0);
  std::FILE* e = std::fopen((dir / "err.txt").string().c_str(), "r");
  ASSERT_NE(e, nullptr);
  char buf[512] = {};
  std::fread(buf, 1, sizeof buf - 1, e);
  std::fclose(e);
  EXPECT_NE(std::string(buf).find("OpenGL"), std::string::npos) << buf;
  fs::remove_all(dir);
}

TEST(Render, TheReviveRingVeilsTheButtonClockwiseFromTheTop) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  // A quarter of the ring: only the button's upper right quarter is veiled.
  Picture p = drive("--level 2",
                    "{\"cmd\":\"step\",\"frames\":3}\n"
                    "{\"cmd\":\"active\",\"object\":\"HelpPanel\",\"value\":false}\n"
                    "{\"cmd\":\"active\",\"object\":\"ReviveBtn\",\"value\":true}\n"
                    "{\"cmd\":\"set\",\"object\":\"OtherRadialImage\",\"component\":\"Image\","
                    "\"field\":\"fillAmount\",\"value\":0.25}\n"
                    "{\"cmd\":\"step\",\"frames\":1}\n");
  ASSERT_TRUE(p.px) << "no picture";
  HeadlessLayout layout(2);
  tr::GameObject* button = layout.engine.findAny("ReviveBtn");
  ASSERT_NE(button, nullptr);
  const tr::Rect r = layout.rectOf(*button);
  const float cx = r.x + r.width / 2.f, cy = r.y + r.height / 2.f, d = r.width / 4.f;
  auto sample = [&](float dx, float dy) {
    return brightness(p.at(static_cast<int>(cx + dx), 720 - static_cast<int>(cy + dy)));
  };
  const float upperRight = sample(d, d), upperLeft = sample(-d, d), lowerRight = sample(d, -d);
  EXPECT_GT(upperRight, upperLeft + 30.f);
  EXPECT_NEAR(lowerRight, upperLeft, 8.f);
}

// A plain launch in a window, with its launch trace: the splash is shown before sound and the
// gamepads start, and the launch path reaches the home screen and shows it. The launch
// benchmark reads these marks.
TEST(Render, APlainLaunchShowsTheSplashBeforeStartingSoundAndReachesTheHomeScreen) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("threeroads-launch-trace-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path trace = dir / "trace";
  // The splash and its fade take about 2.3 s of the 150 frames that follow the first; then the
  // home screen, drawn at its own lower rate.
  const std::string cmd = "SDL_AUDIODRIVER=dummy THREEROADS_LAUNCH_TRACE='" + trace.string() +
                          "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          std::string(THREEROADS_PATH) + "' --frames 165 --state-dir '" +
                          dir.string() + "' --prefs '" + (dir / "p.sqlite").string() +
                          "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> marks;
  std::ifstream in(trace);
  long long last = 0;
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const long long us = std::stoll(line.substr(0, space));
    EXPECT_GE(us, last) << line;
    last = us;
    marks.push_back(line.substr(space + 1));
  }
  fs::remove_all(dir);
  const std::vector<std::string> expected = {"main",
                                             "window open",
                                             "loaded SplashScene",
                                             "shown SplashScene",
                                             "sound and gamepads",
                                             "loaded LaunchScene",
                                             "shown LaunchScene",
                                             "loaded IndexScene",
                                             "shown IndexScene"};
  EXPECT_EQ(marks, expected);
}
