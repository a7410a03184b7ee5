// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/engine/display.h"
#include "platform/settings.h"

using tr::FrameRate;

TEST(Display, TheRowsStepThroughTheirChoicesAndStopAtTheEnds) {
  struct Scale {
    int from, direction, to;
  };
  // A value that is not one of the steps goes to the next step in the direction asked: 75 moves to
  // 80 or 70, and 25, lying between 0 and 50, moves to one of those two. The ends, 0 and 100,
  // return themselves.
  for (Scale c :
       {Scale{0, 1, 50}, Scale{0, -1, 0}, Scale{50, -1, 0}, Scale{50, 1, 60}, Scale{100, 1, 100},
        Scale{75, 1, 80}, Scale{75, -1, 70}, Scale{25, 1, 50}, Scale{25, -1, 0}}) {
    EXPECT_EQ(tr::stepRenderScale(c.from, c.direction), c.to) << c.from << " " << c.direction;
  }
  EXPECT_EQ(tr::stepFrameRate(FrameRate::Vsync, 1), FrameRate::Fps30);
  EXPECT_EQ(tr::stepFrameRate(FrameRate::Fps60, 1), FrameRate::Uncapped);
  EXPECT_EQ(tr::stepFrameRate(FrameRate::Uncapped, 1), FrameRate::Uncapped);
  EXPECT_EQ(tr::stepFrameRate(FrameRate::Vsync, -1), FrameRate::Vsync);
}

TEST(Display, TheFrameCapIsThePlayersUnlessTheScreenAsksForFewer) {
  struct Case {
    FrameRate rate;
    int screen, cap;
  };
  // A cap of 0 means no limit, so the result is not simply the smaller of two numbers: Uncapped on
  // a screen asking 60 stays 0, yet on one asking 15 it becomes 15.
  for (Case c : {Case{FrameRate::Vsync, 60, 60}, Case{FrameRate::Fps30, 60, 30},
                 Case{FrameRate::Fps60, 60, 60}, Case{FrameRate::Uncapped, 60, 0},
                 Case{FrameRate::Uncapped, 15, 15}, Case{FrameRate::Fps30, 15, 15},
                 Case{FrameRate::Vsync, 15, 15}}) {
    EXPECT_EQ(tr::frameCap(c.rate, c.screen), c.cap)
        << tr::frameRateText(c.rate) << " on a screen asking " << c.screen;
  }
}

TEST(Display, StoredFormsReadBackAndAnythingElseIsRefused) {
  for (FrameRate r : {FrameRate::Vsync, FrameRate::Fps30, FrameRate::Fps60, FrameRate::Uncapped}) {
    EXPECT_EQ(tr::parseFrameRate(tr::frameRateText(r)), r);
  }
  // 0 has a text of its own, since the plain "0" is refused below. 25 and 75 are not steps of the
  // row but still read back.
  for (int percent : {0, 25, 50, 75, 100}) {
    EXPECT_EQ(tr::parseRenderScale(tr::renderScaleText(percent)), percent);
  }
  for (const char* bad : {"", "VSYNC", "45", "60fps"}) EXPECT_FALSE(tr::parseFrameRate(bad)) << bad;
  for (const char* bad : {"", "0", "24", "101", "80%", "8O", "-50", "AUTO"}) {
    EXPECT_FALSE(tr::parseRenderScale(bad)) << bad;
  }
}

TEST(Display, TheSettingsFileGivesTheStartingChoicesAndABadFrameCapIsReported) {
  struct Case {
    const char* text;
    FrameRate rate;
    int scale;
  };
  // The file gives the scale as a fraction, so 0.75 becomes 75, and a missing one becomes 0. With
  // vsync on, frameCap is ignored; with it off, a missing frameCap means Fps60, while an explicit
  // 0 means Uncapped.
  for (Case c : {Case{"{}", FrameRate::Vsync, 0},
                 Case{R"({"graphics":{"vsync":false}})", FrameRate::Fps60, 0},
                 Case{R"({"graphics":{"vsync":false,"frameCap":30,"renderScale":0.75}})",
                      FrameRate::Fps30, 75},
                 Case{R"({"graphics":{"vsync":false,"frameCap":0}})", FrameRate::Uncapped, 0},
                 Case{R"({"graphics":{"vsync":true,"frameCap":30}})", FrameRate::Vsync, 0}}) {
    const auto loaded = tr::parseSettings(c.text, "s.json");
    EXPECT_TRUE(loaded.problems.empty()) << c.text;
    const tr::DisplayChoices d = tr::displayChoices(loaded.settings.graphics);
    EXPECT_EQ(d.frameRate, c.rate) << c.text;
    EXPECT_EQ(d.renderScale, c.scale) << c.text;
  }
  // 144 matches no FrameRate, so it is reported by its path in the file and the choice falls back
  // to Fps60, as if frameCap had been left out.
  const auto bad = tr::parseSettings(R"({"graphics":{"vsync":false,"frameCap":144}})", "s.json");
  ASSERT_EQ(bad.problems.size(), 1u);
  EXPECT_NE(bad.problems[0].find("graphics.frameCap"), std::string::npos) << bad.problems[0];
  EXPECT_EQ(tr::displayChoices(bad.settings.graphics).frameRate, FrameRate::Fps60);
}

TEST(Display, AChoiceGoesToTheWindowWhenThereIsOneAndIsKeptWithout) {
  tr::Display d;
  d.choose({.fullscreen = true});
  EXPECT_TRUE(d.choices().fullscreen) << "headless: kept only";
  std::vector<tr::DisplayChoices> applied;
  d.setApplier([&](const tr::DisplayChoices& c) { applied.push_back(c); });
  d.choose({.frameRate = FrameRate::Fps30, .renderScale = 80});
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].renderScale, 80);
  // shown() records what the window reports without calling the applier, so the count stays at
  // one. Applying it would send the window's own report back to it.
  d.shown({.fullscreen = true, .frameRate = FrameRate::Fps30, .renderScale = 80});
  EXPECT_TRUE(d.choices().fullscreen) << "the window's report (F11) stands";
  EXPECT_EQ(applied.size(), 1u);
}
