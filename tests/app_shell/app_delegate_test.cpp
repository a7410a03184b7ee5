// SPDX-License-Identifier: MIT
// The application delegate's launch work, launch after launch on one store: which events each
// launch sends and which only once, the store build, analytics that are missing or switched
// off, the defaults written at every launch next to what the player chose, and the banner
// height on odd windows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "../support/menus.h"
#include "../support/temp_dir.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "run_state/pref_keys.h"
#include "services/constants.h"
#include "services/level_tables.h"

using test::MenuFixture;

namespace {

// The primary service as the launch uses it: each call, in order.
struct RecordedAnalytics : tr::Analytics {
  std::vector<std::string> calls;
  std::vector<tr::AnalyticsEvent> events;
  void setCollectionEnabled(bool on) override { calls.push_back(on ? "collect" : "stop"); }
  void logEvent(const std::string& name, const std::string& p, const std::string& v) override {
    calls.push_back(name);
    events.push_back({name, {{p, v}}, false});
  }
  void logEvent(const std::string& name, const std::string& p, double v) override {
    calls.push_back(name);
    events.push_back({name, {{p, v}}, false});
  }
  void logEvent(const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& list) override {
    calls.push_back(name);
    tr::AnalyticsEvent e{name, {}, true};
    for (const auto& [p, v] : list) e.parameters.push_back({p, v});
    events.push_back(e);
  }
};

struct RecordedSecondary : tr::SecondaryAnalytics {
  int starts = 0;
  tr::SecondaryAnalyticsConfig config;
  std::string key;
  void start(const tr::SecondaryAnalyticsConfig& c, const std::string& k) override {
    ++starts;
    config = c;
    key = k;
  }
  bool started() const override { return starts > 0; }
};

// One launch of the game on `store`: the launch scene's delegate, then the home screen.
struct Launch {
  RecordedAnalytics analytics;
  RecordedSecondary secondary;
  MenuFixture f;
  explicit Launch(std::shared_ptr<tr::PreferenceStore> store) : f(std::move(store)) {
    f.engine->setAnalytics(&analytics);
    f.engine->setSecondaryAnalytics(&secondary);
    f.open("IndexScene");
  }
};

// The identifiers unset, as a process starts.
void unsetIdentifiers() {
  Constants::setIdentifierSets({});
  Constants::Ad_ids(Constants::BUILD_TYPE);
}

// The store build's identifier sets, each with its own analytics key; unset afterwards.
struct StoreBuilds {
  tr::AdBuilds sets;
  StoreBuilds() {
    sets.google = {"tr-app-1", "tr-banner-g", "tr-inter-g", "tr-video-g", "GOOGLEKEY"};
    sets.samsung = {"tr-app-1", "tr-banner-s", "tr-inter-s", "tr-video-s", "SAMSUNGKEY"};
    unsetIdentifiers();
    Constants::setIdentifierSets(sets);
  }
  ~StoreBuilds() { unsetIdentifiers(); }
  // A new process: nothing chosen yet.
  void restart() {
    unsetIdentifiers();
    Constants::setIdentifierSets(sets);
  }
};

std::shared_ptr<tr::PreferenceStore> freshStore() {
  return std::shared_ptr<tr::PreferenceStore>(tr::makeMemoryPreferenceStore());
}

}  // namespace

TEST(AppDelegate, EveryLaunchSendsItsProgressEventAndARetentionDayGoesOutOnceOnItsDay) {
  StoreBuilds builds;
  auto store = freshStore();
  {
    Launch first(store);
    // Collection on, then the progress event with the single-precision 0.4, and nothing else:
    // the first day has no retention event.
    EXPECT_EQ(first.analytics.calls,
              (std::vector<std::string>{"collect", "custom_progress_event"}));
    ASSERT_EQ(first.analytics.events.size(), 1u);
    const tr::AnalyticsEvent& progress = first.analytics.events[0];
    ASSERT_EQ(progress.parameters.size(), 1u);
    EXPECT_EQ(progress.parameters[0].first, "percent");
    EXPECT_EQ(std::get<double>(progress.parameters[0].second), static_cast<double>(0.4f));
    EXPECT_FALSE(store->getString("STARTDT").empty()) << "the first launch dates the install";
    // The secondary service: started once, with crash reporting, verbose, the build's key.
    EXPECT_EQ(first.secondary.starts, 1);
    EXPECT_TRUE(first.secondary.config.crashReporting);
    EXPECT_TRUE(first.secondary.config.logging);
    EXPECT_EQ(first.secondary.config.logLevel, tr::AnalyticsLogLevel::Verbose);
    EXPECT_EQ(first.secondary.key, "GOOGLEKEY");
    // A second delegate in the same run (its scene loaded again) sends the progress event
    // again but does not start the secondary service twice.
    first.f.engine->scenes().loadScene("LaunchScene", tr::LoadMode::Additive);
    first.f.frames(1);
    EXPECT_EQ(first.secondary.starts, 1);
    EXPECT_EQ(first.analytics.calls.back(), "custom_progress_event");
  }
  // Later launches, the install dated back: the day's event goes out on the first launch that
  // falls on it and never again.
  struct Case {
    int hoursSinceInstall;
    std::vector<std::string> sent;
  };
  for (const Case& c : {Case{30, {"collect", "custom_progress_event", "D1"}},
                        Case{31, {"collect", "custom_progress_event"}},
                        Case{7 * 24 + 1, {"collect", "custom_progress_event", "D7"}},
                        Case{7 * 24 + 2, {"collect", "custom_progress_event"}}}) {
    store->setString("STARTDT",
                     tr::LocalDateTime::now().plusSeconds(-c.hoursSinceInstall * 3600).toText());
    const std::string dated = store->getString("STARTDT");
    Launch later(store);
    EXPECT_EQ(later.analytics.calls, c.sent) << c.hoursSinceInstall << " h";
    EXPECT_EQ(later.secondary.starts, 1);
    EXPECT_EQ(store->getString("STARTDT"), dated) << "the install date is never rewritten";
    EXPECT_EQ(store->getInt("isFirstLaunch"), 1);
  }
}

TEST(AppDelegate, TheStoreBuildChoosesTheAnalyticsKeyAndAnUnknownOneIsKeptAndStartsWithout) {
  StoreBuilds builds;
  struct Case {
    const char* stored;  // "" when the store holds no build yet
    const char* after;
    const char* key;
  };
  for (const Case& c : {Case{"", "google", "GOOGLEKEY"}, Case{"samsung", "samsung", "SAMSUNGKEY"},
                        Case{"amazon", "amazon", ""}}) {
    builds.restart();
    auto store = freshStore();
    if (*c.stored) store->setString("BUILD_TYPE", c.stored);
    Launch launch(store);
    EXPECT_EQ(store->getString("BUILD_TYPE"), c.after) << c.stored;
    EXPECT_EQ(launch.secondary.starts, 1) << c.stored;
    EXPECT_EQ(launch.secondary.key, c.key) << c.stored;
    // The launch goes on the same whatever the build: defaults written, the home screen up.
    EXPECT_EQ(store->getString("CONFIGVALUE"), "1") << c.stored;
    EXPECT_EQ(launch.f.active(), "IndexScene") << c.stored;
  }
}

TEST(AppDelegate, WithoutASecondaryServiceAndWithAnalyticsSwitchedOffTheLaunchStillDoesItsWork) {
  test::TempDir dir;
  MenuFixture f;
  // The settings' switch off: the delegate's own "collect" cannot turn it back on.
  tr::JsonLinesEventLog off({.directory = dir.path(), .allowed = false}, &f.engine->eventLog());
  f.engine->setAnalytics(&off);
  f.engine->setSecondaryAnalytics(nullptr);
  f.open("SplashScene", false);
  f.seconds(3.f);
  ASSERT_EQ(f.active(), "IndexScene");
  EXPECT_EQ(f.engine->eventLog().count(), 0u) << "nothing kept with analytics off";
  EXPECT_EQ(f.pref("isFirstLaunch"), 1);
  EXPECT_EQ(f.store->getString("BUILD_TYPE"), "google");
  EXPECT_EQ(f.store->getString("TIMEVALUE"), VarValue::leveltime_);
  EXPECT_FALSE(f.store->getString("STARTDT").empty()) << "the retention dates are still kept";
}

TEST(AppDelegate, TheDefaultsOfEveryLaunchLeaveWhatThePlayerChoseAndResetOnlyTheTables) {
  auto store = freshStore();
  { Launch first(store); }
  // What a player's runs leave in the store, and what a remote fetch wrote.
  const std::map<std::string, int> chosen = {
      {"CAR_UNLOCKED_1", 10}, {"CAR_UNLOCKED_2", 10}, {"CAR_UNLOCKED_4", 10}, {"carSpawnIndex", 2},
      {"COINS", 12345},       {"LevelOn", 7},         {"LastLevel", 6},       {"Music", 1},
      {"Sound", 1},           {"Default", 1},         {"FirstRate", 1},       {"DAY1", 1}};
  for (const auto& [key, value] : chosen) store->setInt(key, value);
  store->setString("BUILD_TYPE", "samsung");
  store->setString("CONFIGVALUE", "2");
  store->setString("TIMEVALUE", "[\"01:00\"]");
  store->setString("SCOREVALUE", "[\"5\"]");
  store->setInt("CAR_UNLOCKED_0", 0);  // a damaged store: the first car is always open
  const std::string installed = store->getString("STARTDT");
  for (int launch = 0; launch < 2; ++launch) {
    Launch again(store);
    for (const auto& [key, value] : chosen) {
      EXPECT_EQ(store->getInt(key), value) << key << ", launch " << launch;
    }
    EXPECT_EQ(store->getString("BUILD_TYPE"), "samsung");
    EXPECT_EQ(store->getString("STARTDT"), installed);
    EXPECT_EQ(store->getInt("isFirstLaunch"), 1);
    EXPECT_EQ(store->getInt("CAR_UNLOCKED_0"), 10);
    // The remotely tunable tables go back to the built-in ones until the next fetch.
    EXPECT_EQ(store->getString("CONFIGVALUE"), "1");
    EXPECT_EQ(store->getString("TIMEVALUE"), VarValue::leveltime_);
    EXPECT_EQ(store->getString("SCOREVALUE"), VarValue::levelscore);
  }
}

TEST(AppDelegate, TheBannerHeightOnOddWindowsFollowsTheThresholdsAndRoundsHalvesToEven) {
  struct Case {
    tr::ScreenInfo screen;
    int height;
    const char* why;
  };
  for (const Case& c : {
           Case{{0, 0, 96.f}, 19, "a window with no size yet: 0 units high, the small banner"},
           Case{{1, 1, 160.f}, 32, "one pixel"},
           Case{{800, 600, 96.f}, 54, "a desktop window at 96 dpi is 1000 units and 10 inches"},
           Case{{1280, 720, 96.f}, 54, "the same at 1280x720"},
           Case{{3840, 400, 96.f}, 19, "a strip: 667 units high, whatever its width"},
           Case{{400, 3840, 96.f}, 54, "a tall strip"},
           Case{{1280, 721, 160.f}, 90, "one unit over 720, 9.2 inches"},
           Case{{900, 721, 160.f}, 90, "one unit over 720, 7.2 inches"},
           Case{{500, 800, 160.f}, 32, "over 720 units but 5.9 inches: still the small banner"},
           Case{{1920, 1080, 1000.f}, 200, "the densest screen the window accepts"},
           Case{{1920, 1080, 50.f}, 28, "the sparsest: 3456 units, 44 inches, 28.125 down"},
           Case{{100, 100, 102.5f}, 20, "20.5 rounds to the even 20"},
           Case{{100, 100, 107.5f}, 22, "21.5 rounds to the even 22"},
           Case{{2000, 2000, 136.f}, 76, "76.5 of the large banner rounds to 76"},
           Case{{2000, 2000, 120.f}, 68, "67.5 rounds to 68"},
       }) {
    EXPECT_EQ(appDelegate::CalculateHeight(c.screen), c.height)
        << c.screen.width << "x" << c.screen.height << "@" << c.screen.dpi << ": " << c.why;
  }
}
