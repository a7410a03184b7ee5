#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/remote_config/http_remote_config.h"
#include "run_state/pref_keys.h"
#include "services/level_tables.h"
#include "services/remote_config_loader.h"

namespace {

using namespace std::chrono_literals;

std::string table(const char* member, const std::string& value, int entries) {
  std::string t = R"({"levels":[)";
  for (int i = 1; i <= entries; ++i) {
    if (i > 1) t += ',';
    t += R"({"level":"l)" + std::to_string(i) + R"(",")" + member + "\":" + value + "}";
  }
  return t + "]}";
}
const std::string kTimes = table("time", "\"01:05\"", 30);
const std::string kScores = table("score", "750", 30);

std::string quoted(const std::string& s) {
  return nlohmann::json(s).dump();
}

// A configuration server on the loopback interface, on a port of its own.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::atomic<bool> release{false};

  Server() {
    auto json = [this](const char* path, std::string body) {
      http.Get(path, [body](const httplib::Request&, httplib::Response& r) {
        r.set_content(body, "application/json");
      });
    };
    json("/all", R"({"AB_FLOW":"2","level_score":)" + quoted(kScores) + R"(,"level_time":)" +
                     quoted(kTimes) +
                     R"(,"mountain_prob":"0.5","city_prob":"0","country_prob":"1"})");
    json("/only-time", R"({"level_time":)" + quoted(kTimes) + "}");
    json("/flow-two", R"({"AB_FLOW":2})");
    json("/short-score", R"({"AB_FLOW":"2","level_score":)" + quoted(table("score", "750", 12)) +
                             R"(,"city_prob":"0"})");
    json("/bad-time", R"({"level_time":)" + quoted(table("time", "\"1:05\"", 30)) + "}");
    json("/text-score", R"({"level_score":)" + quoted(table("score", "\"750\"", 30)) + "}");
    json("/malformed", R"({"AB_FLOW":"2",)");
    json("/array", R"(["AB_FLOW","2"])");
    json("/huge", R"({"AB_FLOW":"2","pad":")" + std::string(200 * 1024, 'x') + "\"}");
    // 200 KB of nested arrays: walking that recursively overflows a thread's stack.
    json("/nested", R"({"AB_FLOW":"2","level_score":)" + std::string(100 * 1024, '[') +
                        std::string(100 * 1024, ']') + "}");
    http.Get("/binary", [](const httplib::Request&, httplib::Response& r) {
      std::string bytes;
      for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131) & 0xff);
      r.set_content(bytes, "application/octet-stream");
    });
    http.Get("/500", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content(R"({"AB_FLOW":"2"})", "application/json");
    });
    http.Get("/loop",
             [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
    http.Get("/silent", [this](const httplib::Request&, httplib::Response& r) {
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
      r.set_content(R"({"AB_FLOW":"2"})", "application/json");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Server() {
    release = true;
    http.stop();
    thread.join();
  }
  std::string url(const char* path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
  }
};

struct RemoteConfig : ::testing::Test {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::Engine engine;
  tr::log::Sink previous = nullptr;
  static inline std::vector<std::string> logged;

  void SetUp() override {
    logged.clear();
    previous = tr::log::setSink(
        [](std::string_view, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override { tr::log::setSink(previous); }

  // The launch defaults, the hazard texts of an earlier fetch, and some progress.
  void launch() {
    store->setString(pref::kConfigValue, "1");
    store->setString(pref::kTimeValue, VarValue::leveltime_);
    store->setString(pref::kScoreValue, VarValue::levelscore);
    store->setString(pref::kMountain, "earlier");
    store->setString(pref::kCity, "earlier");
    store->setString(pref::kCountry, "earlier");
    store->setInt(pref::kCoins, 4321);
    store->setInt(pref::kLevelOn, 9);
  }

  // Runs the loader against `url` until its fetch has ended, playing frames meanwhile.
  RemoteConfigLoader& fetch(const std::string& url, int readTimeoutMs = 2000,
                            int maxBodyBytes = 64 * 1024) {
    launch();
    service = std::make_unique<tr::HttpRemoteConfig>(
        tr::HttpRemoteConfigOptions{.url = url,
                                    .connectTimeoutMs = 1000,
                                    .readTimeoutMs = readTimeoutMs,
                                    .maxBodyBytes = maxBodyBytes},
        engine.mainThread());
    engine.setRemoteConfig(service.get());
    tr::GameObject& o = engine.createObject("RemoteConfig");
    RemoteConfigLoader& loader = o.addComponent<RemoteConfigLoader>();
    const auto until = std::chrono::steady_clock::now() + 10s;
    framesWhileFetching = 0;
    engine.tick(1.f / 60.f);  // start, and the dependency check's answer
    engine.tick(1.f / 60.f);
    while (std::chrono::steady_clock::now() < until &&
           service->lastFetch().status == tr::LastFetchStatus::Pending && loader.available()) {
      engine.tick(1.f / 60.f);
      ++framesWhileFetching;
      std::this_thread::sleep_for(2ms);
    }
    // The worker records the outcome, then hands the completion over: wait for it.
    for (int i = 0; i < 2000 && loader.available() && engine.mainThread().empty(); ++i) {
      std::this_thread::sleep_for(1ms);
    }
    engine.tick(1.f / 60.f);  // the completion
    return loader;
  }
  std::string text(std::string_view key) { return store->getString(key); }
  void expectProgressUntouched() {
    EXPECT_EQ(store->getInt(pref::kCoins), 4321);
    EXPECT_EQ(store->getInt(pref::kLevelOn), 9);
  }
  void expectNothingStored() {
    EXPECT_EQ(text(pref::kConfigValue), "1");
    EXPECT_EQ(text(pref::kTimeValue), VarValue::leveltime_);
    EXPECT_EQ(text(pref::kScoreValue), VarValue::levelscore);
    EXPECT_EQ(text(pref::kMountain), "earlier");
    expectProgressUntouched();
  }
  bool saidSomething(const std::string& part) {
    for (const auto& l : logged) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<tr::HttpRemoteConfig> service;
  int framesWhileFetching = 0;
};

}  // namespace

TEST_F(RemoteConfig, ASuccessfulFetchStoresTheSixValuesInTheirKeys) {
  Server server;
  RemoteConfigLoader& l = fetch(server.url("/all"));
  EXPECT_EQ(l.value_, "2");
  EXPECT_EQ(text(pref::kConfigValue), "2");
  EXPECT_EQ(text(pref::kScoreValue), kScores);
  EXPECT_EQ(text(pref::kTimeValue), kTimes);
  EXPECT_EQ(text(pref::kMountain), "0.5");
  EXPECT_EQ(text(pref::kCity), "0");
  EXPECT_EQ(text(pref::kCountry), "1");
  EXPECT_EQ(levelTime(text(pref::kTimeValue), 7), "01:05");
  EXPECT_EQ(levelScore(text(pref::kScoreValue), 29), 750);
  expectProgressUntouched();
}

TEST_F(RemoteConfig, KeysTheServerLeavesOutReadAsEmptyOrTheirDefault) {
  Server server;
  fetch(server.url("/only-time"));
  EXPECT_EQ(text(pref::kTimeValue), kTimes);
  EXPECT_EQ(text(pref::kConfigValue), "1") << "the in-app default";
  EXPECT_EQ(text(pref::kScoreValue), VarValue::levelscore) << "an empty table is kept out";
  for (auto key : {pref::kMountain, pref::kCity, pref::kCountry}) EXPECT_EQ(text(key), "");

  fetch(server.url("/flow-two"));
  EXPECT_EQ(text(pref::kConfigValue), "2") << "a number is taken as its text";
}

TEST_F(RemoteConfig, ATableThatIsShortOrMalformedNeverReachesPlay) {
  Server server;
  struct Case {
    const char* path;
    const char* said;
  };
  for (Case c : {Case{"/short-score", "has 12 entries for 30 levels"},
                 Case{"/bad-time", "entry 1 has no countdown"},
                 Case{"/text-score", "entry 1 has no whole"}}) {
    logged.clear();
    fetch(server.url(c.path));
    EXPECT_EQ(text(pref::kScoreValue), VarValue::levelscore) << c.path;
    EXPECT_EQ(text(pref::kTimeValue), VarValue::leveltime_) << c.path;
    EXPECT_TRUE(saidSomething(c.said)) << c.path;
  }
  // The rest of that fetch is stored as fetched.
  fetch(server.url("/short-score"));
  EXPECT_EQ(text(pref::kConfigValue), "2");
  EXPECT_EQ(text(pref::kCity), "0");
  EXPECT_EQ(text(pref::kMountain), "");
}

TEST_F(RemoteConfig, EveryFailedFetchLeavesPlayAndProgressAsTheyWere) {
  Server server;
  struct Case {
    std::string url;
    const char* said;
    int maxBodyBytes = 64 * 1024;
  };
  std::string refused;
  {
    Server gone;  // a port that was open and is closed now
    refused = gone.url("/all");
  }
  for (const Case& c :
       {Case{server.url("/500"), "HTTP 500"}, Case{server.url("/malformed"), "not a JSON object"},
        Case{server.url("/array"), "not a JSON object"},
        Case{server.url("/binary"), "not a JSON object"},
        Case{server.url("/huge"), "over 65536 bytes"},
        Case{server.url("/nested"), "nests arrays and objects deeper than 64", 1 << 20},
        Case{server.url("/loop"), "redirects are not followed"},
        Case{server.url("/all", "https"), ""},  // TLS to a plain server
        Case{refused, ""}, Case{"http://192.0.2.1:9/all", ""}}) {
    logged.clear();
    RemoteConfigLoader& l = fetch(c.url, 1000, c.maxBodyBytes);
    EXPECT_TRUE(l.available()) << c.url;
    EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Failure) << c.url;
    EXPECT_TRUE(saidSomething("nothing fetched")) << c.url;
    if (*c.said) {
      EXPECT_TRUE(saidSomething(c.said)) << c.url;
    }
    expectNothingStored();
  }
}

TEST_F(RemoteConfig, AServerThatNeverAnswersTimesOutWhileTheGameRuns) {
  Server server;
  RemoteConfigLoader& l = fetch(server.url("/silent"), 300);
  EXPECT_TRUE(l.available());
  EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Failure);
  EXPECT_GT(framesWhileFetching, 20) << "frames went on during the wait";
  expectNothingStored();
}

TEST_F(RemoteConfig, NoAddressOrOneThatIsNotHttpFetchesNothing) {
  struct Case {
    const char* url;
    tr::DependencyStatus status;
  };
  for (Case c : {Case{"", tr::DependencyStatus::UnavailableDisabled},
                 Case{"file:///etc/passwd", tr::DependencyStatus::UnavailableInvalid},
                 Case{"http://", tr::DependencyStatus::UnavailableInvalid}}) {
    logged.clear();
    RemoteConfigLoader& l = fetch(c.url);
    EXPECT_EQ(l.dependencyStatus, c.status) << c.url;
    EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Pending) << "never asked";
    expectNothingStored();
    if (*c.url) {
      EXPECT_TRUE(saidSomething("the remote configuration address")) << c.url;
    }
  }
}

TEST_F(RemoteConfig, ALoaderWhoseSceneWentAwayStoresNothingAndShutdownStopsAFetch) {
  Server server;
  launch();
  auto s = std::make_unique<tr::HttpRemoteConfig>(
      tr::HttpRemoteConfigOptions{.url = server.url("/silent"), .readTimeoutMs = 5000},
      engine.mainThread());
  engine.setRemoteConfig(s.get());
  tr::GameObject& o = engine.createObject("RemoteConfig");
  o.addComponent<RemoteConfigLoader>();
  engine.tick(1.f / 60.f);
  engine.tick(1.f / 60.f);
  engine.destroy(&o);
  engine.tick(1.f / 60.f);
  const auto before = std::chrono::steady_clock::now();
  s.reset();  // the fetch is stopped, not waited out
  EXPECT_LT(std::chrono::steady_clock::now() - before, 4s);
  engine.setRemoteConfig(nullptr);
  engine.tick(1.f / 60.f);  // a completion, if one was posted, finds no loader
  expectNothingStored();
}

TEST_F(RemoteConfig, TheSampleConfigurationInAssetsIsAcceptedWhole) {
  std::ifstream in(std::string(ASSETS_DIR) + "/remote_config.sample.json");
  std::stringstream text;
  text << in.rdbuf();
  auto sample = nlohmann::json::parse(text.str());
  EXPECT_EQ(scoreTableProblem(sample["level_score"].get<std::string>()), std::nullopt);
  EXPECT_EQ(timeTableProblem(sample["level_time"].get<std::string>()), std::nullopt);
  EXPECT_EQ(sample["AB_FLOW"], "2");
  EXPECT_EQ(timeTableProblem(VarValue::leveltime_), std::nullopt) << "the built-in tables pass";
  EXPECT_EQ(scoreTableProblem(VarValue::levelscore), std::nullopt);
}

TEST(RemoteConfigAnswer, ValuesAreTakenAsTextAsTheyWereSent) {
  using Values = std::map<std::string, std::string>;
  struct Case {
    std::string body;
    std::optional<Values> values;
    const char* why = "";
  };
  auto nested = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  for (const Case& c : {
           Case{R"({"AB_FLOW":"2","n":2,"f":0.50,"b":true})",
                Values{{"AB_FLOW", "2"}, {"n", "2"}, {"f", "0.50"}, {"b", "true"}}},
           // A table sent as JSON keeps the text it came in, spaces and all.
           Case{R"( { "t" : {"levels": [ {"level":"l1"} ]} , "a":[1, [2]] } )",
                Values{{"t", R"({"levels": [ {"level":"l1"} ]})"}, {"a", "[1, [2]]"}}},
           Case{R"({"k\"ey":"va\u006Cue","s":"a}b]c,","x":null,"y":"1","y":"2"})",
                Values{{"k\"ey", "value"}, {"s", "a}b]c,"}, {"y", "2"}}},
           Case{"\xEF\xBB\xBF{\"a\":\"1\"}\n", Values{{"a", "1"}}},
           Case{R"({"a":"1","a":null})", Values{}},
           // The object itself is one level.
           Case{"{\"deep\":" + nested(63) + "}", Values{{"deep", nested(63)}}},
           Case{"{\"deep\":" + nested(64) + "}", std::nullopt, "deeper than 64 levels"},
           Case{nested(65), std::nullopt, "deeper than 64 levels"},
           Case{R"(["AB_FLOW","2"])", std::nullopt, "not a JSON object"},
           Case{R"({"AB_FLOW":"2",)", std::nullopt, "not a JSON object"},
           Case{"", std::nullopt, "not a JSON object"},
       }) {
    std::string why;
    const auto values = tr::remoteConfigAnswer(c.body, &why);
    EXPECT_EQ(values, c.values) << c.body.substr(0, 80);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}
