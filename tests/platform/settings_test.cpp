// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/settings.h"

// Exercises the settings reader: loadSettings takes a path, parseSettings takes JSON text and a
// name for its messages, and both return the settings with a list of problems. The tests hold it
// to one rule: a value that is missing or refused falls back to its built-in one, and the rest of
// the file still counts. Analytics is the exception, since a fault that hides the file's choice
// leaves it off, not at its built-in value. The last tests check the form of advertising
// identifiers and the sample file in the assets.
TEST(Settings, BuiltInValuesHoldWithoutAFile) {
  auto loaded = tr::loadSettings("/nonexistent/threeroads/settings.json", false);
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_EQ(loaded.settings.buildType, "google");
  EXPECT_EQ(loaded.settings.platform, "phone");
  EXPECT_EQ(loaded.settings.headlessScreen.width, 2340);
  EXPECT_TRUE(loaded.settings.ads.google.banner.empty()) << "no identifier is built in";
  EXPECT_TRUE(loaded.settings.ads.samsung.analyticsKey.empty());
  EXPECT_TRUE(loaded.settings.services.remoteConfigUrl.empty()) << "remote configuration off";

  // The second argument says that the file was asked for. The same missing path, silent above, now
  // gives one problem and turns analytics off.
  auto required = tr::loadSettings("/nonexistent/threeroads/settings.json", true);
  ASSERT_EQ(required.problems.size(), 1u);
  EXPECT_NE(required.problems[0].find("cannot be read"), std::string::npos);
  EXPECT_FALSE(required.settings.analytics.enabled) << "a file asked for and missing";
}

TEST(Settings, AFileOverridesWhatItNames) {
  // The text names only part of the settings, so the checks cover both sides: width becomes 1280,
  // while dpi in the same object stays 420. A nested object is merged member by member, not
  // replaced as a whole.
  auto loaded = tr::parseSettings(
      R"({"platform":"desktop","links":{"feedbackAddress":"a@b.example"},
          "headlessScreen":{"width":1280,"height":720}})",
      "s.json");
  EXPECT_TRUE(loaded.problems.empty());
  EXPECT_EQ(loaded.settings.platform, "desktop");
  EXPECT_EQ(loaded.settings.links.feedbackAddress, "a@b.example");
  // Comparing with a default-constructed Settings keeps the test right when the built-in value
  // changes.
  EXPECT_EQ(loaded.settings.links.webMail, tr::Settings{}.links.webMail);
  EXPECT_EQ(loaded.settings.headlessScreen.width, 1280);
  EXPECT_EQ(loaded.settings.headlessScreen.dpi, 420.f);
}

TEST(Settings, BadFilesAndValuesAreReportedAndTheBuiltInValuesKept) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each text has exactly one fault. The loop checks the same members after every case, so a
  // refused value must neither get through nor disturb its neighbours.
  for (Case c : {Case{"{not json", "not JSON"},
                 Case{R"({"links":{"storePage":5}})", "links.storePage: expected a text"},
                 Case{R"({"platform":"toaster"})", "platform must be"},
                 Case{R"({"headlessScreen":{"width":-1}})", "headlessScreen needs"},
                 Case{R"({"ads":{"fill":1.5}})", "ads.fill"},
                 Case{R"({"ads":{"latencyMs":-1}})", "ads.latencyMs"},
                 Case{R"({"services":{"remoteConfigUrl":"file:///etc/passwd"}})",
                      "must be an http:// or https:// address"},
                 Case{R"({"analytics":{"endpoint":"ftp://x"}})", "analytics.endpoint"},
                 Case{R"({"graphics":{"renderScale":0.1}})", "graphics.renderScale"},
                 Case{R"({"graphics":{"frameTargetMs":0}})", "graphics.frameTargetMs"}}) {
    auto loaded = tr::parseSettings(c.text, "s.json");
    ASSERT_EQ(loaded.problems.size(), 1u) << c.text;
    EXPECT_NE(loaded.problems[0].find(c.mentions), std::string::npos) << loaded.problems[0];
    // With a start position of 0, rfind can match only at the front, so this asks whether the
    // problem begins with the name given to parseSettings.
    EXPECT_EQ(loaded.problems[0].rfind("s.json: ", 0), 0u);
    EXPECT_EQ(loaded.settings.platform, "phone");
    EXPECT_EQ(loaded.settings.headlessScreen.width, 2340);
    EXPECT_EQ(loaded.settings.ads.fill, 1.f);
    EXPECT_EQ(loaded.settings.ads.latencyMs, tr::Settings{}.ads.latencyMs);
    EXPECT_TRUE(loaded.settings.services.remoteConfigUrl.empty());
    EXPECT_EQ(loaded.settings.links.storePage, tr::Settings{}.links.storePage);
    // The file's 0.1 is refused, not raised to the nearest allowed value: the built-in 0 stays.
    EXPECT_EQ(loaded.settings.graphics.renderScale, 0.f);
    EXPECT_EQ(loaded.settings.graphics.frameTargetMs, tr::Settings{}.graphics.frameTargetMs);
  }
}

// One mistyped value used to throw the whole file away, and with it a player's "analytics off".
TEST(Settings, EachMistypedMemberFallsBackOnItsOwnAndNoFaultTurnsAnalyticsOn) {
  // The last three members default to the built-in values, so a case spells them out only where
  // its file changes them or a later member needs giving.
  struct Case {
    const char* text;
    std::vector<const char*> problems;  // each found in one line, in order
    bool analytics;
    float renderScale = 0.f;
    const char* platform = "phone";
    const char* remoteConfigUrl = "";
  };
  for (const Case& c : {
           // The number in quotes is a text, so renderScale stays 0, while the analytics choice
           // beside it is still obeyed.
           Case{R"({"analytics":{"enabled":false},"graphics":{"renderScale":"0.5"}})",
                {"graphics.renderScale: expected a number; the built-in value is used"},
                false},
           Case{R"({"analytics":{"enabled":"no"},"platform":"desktop"})",
                {"analytics.enabled: expected a true or false; analytics stays off"},
                false,
                0.f,
                "desktop"},
           Case{R"({"analytics":false,"graphics":{"renderScale":0.5}})",
                {"analytics: expected an object; analytics stays off"},
                false,
                0.5f},
           Case{R"({"services":{"remoteConfigUrl":7,"readTimeoutMs":"9"},"platform":3})",
                {"services.remoteConfigUrl: expected a text",
                 "services.readTimeoutMs: expected a whole number", "platform: expected a text"},
                true},
           Case{R"({"graphics":{"renderscale":0.5,"frameTargetMs":20},"analytic":{},"Platform":1,
                    "services":{"remoteConfigUrl":"http://c.example/r.json"}})",
                {"settings the game does not know are ignored: graphics.renderscale, Platform, "
                 "analytic"},
                true,
                0.f,
                "phone",
                "http://c.example/r.json"},
           Case{R"({"a\u001b[2J":1})",
                {"a setting the game does not know is ignored: a\\x1B[2J"},
                true},
           // Nothing of the file can be read: what it said of analytics is not known.
           Case{R"({"analytics":{"enabled":false},)",
                {"not JSON", "the built-in settings are used, with analytics off"},
                false},
           Case{R"([{"analytics":{"enabled":false}}])",
                {"the document: expected an object; the built-in settings are used, with "
                 "analytics off"},
                false},
       }) {
    auto loaded = tr::parseSettings(c.text, "s.json");
    const tr::Settings& s = loaded.settings;
    EXPECT_EQ(s.analytics.enabled, c.analytics) << c.text;
    EXPECT_EQ(s.graphics.renderScale, c.renderScale) << c.text;
    EXPECT_EQ(s.platform, c.platform) << c.text;
    EXPECT_EQ(s.services.remoteConfigUrl, c.remoteConfigUrl) << c.text;
    // No case names an endpoint, so even those that end with analytics on have nowhere to upload
    // to.
    EXPECT_TRUE(s.analytics.endpoint.empty()) << "no upload: " << c.text;
    // The problems are joined into one text and each search starts where the last phrase was
    // found. Phrases must therefore come in order, but two of them may lie in the same problem.
    std::string all;
    for (const auto& p : loaded.problems) all += p + "\n";
    std::size_t from = 0;
    for (const char* p : c.problems) {
      const std::size_t at = all.find(p, from);
      EXPECT_NE(at, std::string::npos) << p << " in:\n" << all;
      if (at != std::string::npos) from = at;
    }
    // For unreadable JSON the two phrases may be parts of a single problem, so the counts are
    // compared only in the other cases.
    if (std::string(c.problems.front()) != "not JSON") {
      EXPECT_EQ(loaded.problems.size(), c.problems.size()) << all;
    }
    // A key from the file can hold an escape character. It has to appear spelled out, as \x1B, or
    // printing the problem would send a control sequence to the terminal.
    for (const auto& p : loaded.problems) EXPECT_EQ(p.find('\x1b'), std::string::npos) << p;
  }
}

TEST(Settings, IdentifiersMustHaveTheirFormAndABadOneIsNotEchoed) {
  // An app id has ~ before its last digits and an ad unit has a slash. The rewarded entry is a
  // well-formed app id in a unit's place, so it is refused along with the two malformed values:
  // three problems in all.
  auto loaded = tr::parseSettings(R"({"ads":{"samsung":{
      "appId":"tr-app-pub-1234567890123456~1234567890",
      "banner":"tr-app-pub-1234567890123456/1234567890",
      "interstitial":"tr-app-pub-12345/SECRET-LOOKING",
      "rewarded":"tr-app-pub-1234567890123456~1234567890",
      "analyticsKey":"lowercasekey00000000"}}})",
                                  "s.json");
  const auto& ids = loaded.settings.ads.samsung;
  EXPECT_EQ(ids.appId, "tr-app-pub-1234567890123456~1234567890");
  EXPECT_EQ(ids.banner, "tr-app-pub-1234567890123456/1234567890");
  EXPECT_TRUE(ids.interstitial.empty());
  EXPECT_TRUE(ids.rewarded.empty()) << "an app id is not a unit";
  EXPECT_TRUE(ids.analyticsKey.empty());
  ASSERT_EQ(loaded.problems.size(), 3u);
  // A problem may name the member but must not repeat the refused value, which could be a real key
  // put in the wrong place.
  for (const auto& p : loaded.problems) {
    EXPECT_EQ(p.find("SECRET"), std::string::npos) << p;
    EXPECT_EQ(p.find("lowercasekey"), std::string::npos) << p;
  }
  // Twenty capitals and digits pass, nineteen do not. The key refused above also had twenty
  // characters, so it failed on its small letters.
  EXPECT_TRUE(tr::isAnalyticsKey("ABCDEFGHIJ0123456789"));
  EXPECT_FALSE(tr::isAnalyticsKey("ABCDEFGHIJ012345678"));
}

TEST(Settings, TheSampleSettingsInAssetsHaveNoProblem) {
  // The file is marked as required, so a missing sample fails the test instead of passing quietly
  // on the built-in values.
  auto loaded = tr::loadSettings(std::string(ASSETS_DIR) + "/settings.sample.json", true);
  EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
  // An identifier left out of a file is no problem and stays empty, so the form is checked
  // separately here.
  EXPECT_TRUE(tr::isAdUnitId(loaded.settings.ads.samsung.interstitial));
  EXPECT_TRUE(tr::isAdAppId(loaded.settings.ads.google.appId));
  EXPECT_TRUE(tr::isAnalyticsKey(loaded.settings.ads.google.analyticsKey));
}
