#include <gtest/gtest.h>

#include "platform/settings.h"

TEST(Settings, BuiltInValuesHoldWithoutAFile) {
  auto loaded = tr::loadSettings("/nonexistent/threeroads/settings.json", false);
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_EQ(loaded.settings.buildType, "google");
  EXPECT_EQ(loaded.settings.platform, "phone");
  EXPECT_EQ(loaded.settings.headlessScreen.width, 2340);
  EXPECT_EQ(loaded.settings.ads.google.banner.size(), 38u);
  EXPECT_EQ(loaded.settings.ads.samsung.analyticsKey.size(), 20u);

  auto required = tr::loadSettings("/nonexistent/threeroads/settings.json", true);
  ASSERT_EQ(required.problems.size(), 1u);
  EXPECT_NE(required.problems[0].find("cannot be read"), std::string::npos);
}

TEST(Settings, AFileOverridesWhatItNames) {
  auto loaded = tr::parseSettings(
      R"({"platform":"desktop","links":{"feedbackAddress":"a@b.example"},
          "headlessScreen":{"width":1280,"height":720}})",
      "s.json");
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_EQ(loaded.settings.platform, "desktop");
  EXPECT_EQ(loaded.settings.links.feedbackAddress, "a@b.example");
  EXPECT_EQ(loaded.settings.links.webMail, tr::Settings{}.links.webMail);
  EXPECT_EQ(loaded.settings.headlessScreen.width, 1280);
  EXPECT_EQ(loaded.settings.headlessScreen.dpi, 420.f);
}

TEST(Settings, BadFilesAndValuesAreReportedAndTheBuiltInValuesKept) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  for (Case c : {Case{"{not json", "not JSON"},
                 Case{R"({"links":{"storePage":5}})", "links.storePage: expected a text"},
                 Case{R"({"platform":"toaster"})", "platform must be"},
                 Case{R"({"headlessScreen":{"width":-1}})", "headlessScreen needs"},
                 Case{R"({"adSimulation":{"fill":1.5}})", "adSimulation.fill"},
                 Case{R"({"graphics":{"renderScale":0.1}})", "graphics.renderScale"},
                 Case{R"({"graphics":{"frameTargetMs":0}})", "graphics.frameTargetMs"}}) {
    auto loaded = tr::parseSettings(c.text, "s.json");
    ASSERT_EQ(loaded.problems.size(), 1u) << c.text;
    EXPECT_NE(loaded.problems[0].find(c.mentions), std::string::npos) << loaded.problems[0];
    EXPECT_EQ(loaded.problems[0].rfind("s.json: ", 0), 0u);
    EXPECT_EQ(loaded.settings.platform, "phone");
    EXPECT_EQ(loaded.settings.headlessScreen.width, 2340);
    EXPECT_EQ(loaded.settings.adSimulation.fill, 1.f);
    EXPECT_EQ(loaded.settings.links.storePage, tr::Settings{}.links.storePage);
    EXPECT_EQ(loaded.settings.graphics.renderScale, 0.f);
    EXPECT_EQ(loaded.settings.graphics.frameTargetMs, tr::Settings{}.graphics.frameTargetMs);
  }
}
