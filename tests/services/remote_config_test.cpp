// SPDX-License-Identifier: MIT
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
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

// Yields {"levels":[{"level":"l1","time":"01:05"},...]}. `value` goes in as raw JSON, so a string
// must bring its own quotes while a number goes bare. Entry i is labelled i + firstLabel - 1: with
// 30 entries and a firstLabel of 2 the labels run from l2 to l31.
std::string table(const char* member, const std::string& value, int entries, int firstLabel = 1) {
  std::string t = R"({"levels":[)";
  for (int i = 1; i <= entries; ++i) {
    if (i > 1) t += ',';
    t += R"({"level":"l)" + std::to_string(i + firstLabel - 1) + R"(",")" + member + "\":" + value +
         "}";
  }
  return t + "]}";
}
// Thirty entries is the full number of levels that the loader asks of a table.
const std::string kTimes = table("time", "\"01:05\"", 30);
const std::string kScores = table("score", "750", 30);

// Dumping escapes the inner quotes, which lets a whole table travel as one string value inside the
// answer.
std::string quoted(const std::string& s) {
  return nlohmann::json(s).dump();
}

// A configuration server on the loopback interface, on a port of its own.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  // Ends the wait in "/silent" early, so that shutting the server down need not sit through it.
  std::atomic<bool> release{false};
  // Guards `answer`, which the test thread writes and a server thread reads.
  std::mutex mutex;
  std::string answer;  // what "/answer" sends

  void answerWith(std::string body) {
    std::lock_guard lock(mutex);
    answer = std::move(body);
  }

  // The routes are registered before listening starts, and the constructor returns only once the
  // server is running, so a test may fetch straight away.
  Server() {
    auto json = [this](const char* path, std::string body) {
      // The handler runs after the constructor has returned, so it holds its own copy of the body.
      http.Get(path, [body](const httplib::Request&, httplib::Response& r) {
        r.set_content(body, "application/json");
      });
    };
    json("/all", R"({"AB_FLOW":"2","level_score":)" + quoted(kScores) + R"(,"level_time":)" +
                     quoted(kTimes) +
                     R"(,"mountain_prob":"0.5","city_prob":"0","country_prob":"1"})");
    json("/only-time", R"({"level_time":)" + quoted(kTimes) + "}");
    // The flow is sent as a number here, not as a string.
    json("/flow-two", R"({"AB_FLOW":2})");
    json("/short-score", R"({"AB_FLOW":"2","level_score":)" + quoted(table("score", "750", 12)) +
                             R"(,"city_prob":"0"})");
    // The minutes lack their leading zero. A table is held to a stricter form than readCountdown,
    // which accepts even "0:5".
    json("/bad-time", R"({"level_time":)" + quoted(table("time", "\"1:05\"", 30)) + "}");
    // The scores are strings here, where a table needs bare numbers.
    json("/text-score", R"({"level_score":)" + quoted(table("score", "\"750\"", 30)) + "}");
    json("/relabelled", R"({"level_time":)" + quoted(table("time", "\"01:05\"", 30, 2)) + "}");
    json("/malformed", R"({"AB_FLOW":"2",)");
    http.Get("/answer", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard lock(mutex);
      r.set_content(answer, "application/json");
    });
    json("/array", R"(["AB_FLOW","2"])");
    // The padding alone is 204800 bytes, over the 65536 that fetch() allows by default.
    json("/huge", R"({"AB_FLOW":"2","pad":")" + std::string(200 * 1024, 'x') + "\"}");
    // 200 KB of nested arrays: walking that recursively overflows a thread's stack.
    json("/nested", R"({"AB_FLOW":"2","level_score":)" + std::string(100 * 1024, '[') +
                        std::string(100 * 1024, ']') + "}");
    http.Get("/binary", [](const httplib::Request&, httplib::Response& r) {
      std::string bytes;
      // 131 is odd, so the low byte passes through all 256 values before it repeats: 0, 131, 6 and
      // so on.
      for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131) & 0xff);
      r.set_content(bytes, "application/octet-stream");
    });
    // The body would be a good answer, so the status alone has to make the fetch fail.
    http.Get("/500", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content(R"({"AB_FLOW":"2"})", "application/json");
    });
    http.Get("/loop",
             [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
    http.Get("/silent", [this](const httplib::Request&, httplib::Response& r) {
      // Holds the answer back for up to 500 * 10 ms = 5 s, looking at `release` between naps.
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
      r.set_content(R"({"AB_FLOW":"2"})", "application/json");
    });
    port = http.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, hence the thread of its own.
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Server() {
    // Set before stopping and joining, because a handler still asleep in "/silent" would hold up
    // the shutdown.
    release = true;
    http.stop();
    thread.join();
  }
  // Asking for "https" aims a secure handshake at this plain HTTP port, which cannot succeed.
  std::string url(const char* path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
  }
};

// A server that answers each connection by a script of its own, byte by byte if need be: what a
// well-behaved HTTP server never does.
struct RawServer {
  using Script = std::function<void(int fd, const std::atomic<bool>& stop)>;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;

  // The address leaves the port at zero, so the system picks a free one and getsockname reads it
  // back. The thread holds its own copy of the script.
  explicit RawServer(Script script) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), len);
    ::listen(listener, 4);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    thread = std::thread([this, script] {
      while (!stop) {
        // accept alone could block for ever. Polling for 20 ms at a time lets the loop notice
        // `stop` soon after it is set.
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) continue;
        // The request is read but not examined. On Linux, closing a socket with unread input
        // resets the connection, and the cases that expect an ordinary close would then see
        // something else.
        char request[4096];
        (void)::recv(fd, request, sizeof request, 0);
        // Connections are served one at a time on this thread. The loop closes `fd` afterwards, so
        // a script must not close it, and a script that waits must watch `stop` or the
        // destructor's join would hang.
        script(fd, stop);
        ::close(fd);
      }
    });
  }
  // The listener is closed only after the join, as the thread polls it until then.
  ~RawServer() {
    stop = true;
    thread.join();
    ::close(listener);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  static bool send(int fd, std::string_view bytes) {
    // MSG_NOSIGNAL turns a write to a departed client into an error return, where SIGPIPE would
    // end the whole test process. A partial send also counts as failure.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // One byte every 40 ms, well inside any read timeout, until the client goes.
  static void trickle(int fd, const std::string& bytes, const std::atomic<bool>& stop) {
    // The index wraps round, so the bytes repeat without end, and `bytes` must not be empty. As
    // the client's read timeout never expires, only a deadline on the whole answer can stop this.
    for (std::size_t i = 0; !stop; i = (i + 1) % bytes.size()) {
      if (!send(fd, bytes.substr(i, 1))) return;
      std::this_thread::sleep_for(40ms);
    }
  }
};

struct RemoteConfig : ::testing::Test {
  // Members are destroyed in reverse order: the service at the bottom goes first, then the engine
  // whose main-thread queue it was given, then the binding, and the store last.
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::Engine engine;
  tr::log::Sink previous = nullptr;
  // Static because the sink is a lambda without captures and cannot reach the fixture object. It
  // therefore outlives each test and is cleared in SetUp.
  static inline std::vector<std::string> logged;

  void SetUp() override {
    logged.clear();
    previous = tr::log::setSink(
        [](std::string_view, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override { tr::log::setSink(previous); }

  // The launch defaults, the hazard texts of an earlier fetch, and some progress.
  void launch() {
    // These values differ from what the server sends, so a test can tell a stored value from a
    // kept one. fetch() calls this first, which gives each fetch in a loop the same starting
    // point.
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
                            int maxBodyBytes = 64 * 1024, int connectTimeoutMs = 1000) {
    launch();
    // The assignment destroys the previous service while the engine may still point to it, so no
    // frame may run before setRemoteConfig hands over the new one.
    service = std::make_unique<tr::HttpRemoteConfig>(
        tr::HttpRemoteConfigOptions{.url = url,
                                    .connectTimeoutMs = connectTimeoutMs,
                                    .readTimeoutMs = readTimeoutMs,
                                    .maxBodyBytes = maxBodyBytes},
        engine.mainThread());
    engine.setRemoteConfig(service.get());
    tr::GameObject& o = engine.createObject("RemoteConfig");
    RemoteConfigLoader& loader = o.addComponent<RemoteConfigLoader>();
    // An upper limit, so that a fetch that never ends fails the test and does not hang it.
    const auto until = std::chrono::steady_clock::now() + 10s;
    framesWhileFetching = 0;
    engine.tick(1.f / 60.f);  // start, and the dependency check's answer
    engine.tick(1.f / 60.f);
    // Pending is also the status when no fetch was ever started. available() ends the loop for
    // addresses the dependency check turns down.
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
  // Compares with what launch() wrote, so it holds only if the fetch changed none of these values.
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

  // Declared after the engine so that it is destroyed before it.
  std::unique_ptr<tr::HttpRemoteConfig> service;
  // Frames played while the fetch was pending, the evidence that fetching does not block the game.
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
  // All entries hold the same value, so these two show that the stored text can be read at those
  // levels, not which entry is picked.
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
  EXPECT_TRUE(saidSomething("\"level_score\" is not stored: the answer has no value for it"));
  // A missing probability is stored as empty, overwriting "earlier", whereas a missing table
  // leaves the stored one alone.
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
  // Each answer carries only one of the two tables, and that one is faulty, so both stored tables
  // must still be the built-in ones afterwards.
  for (Case c : {Case{"/short-score", "has 12 entries for 30 levels"},
                 Case{"/bad-time", "entry 1 has no countdown"},
                 Case{"/relabelled", "entry 1 is not labelled \"l1\""},
                 Case{"/text-score", "entry 1 has no whole"}}) {
    // Without this, a message from an earlier case could satisfy the check for this one.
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

TEST_F(RemoteConfig, OnlyAFlowAndOddsThatPlayActsOnAreStored) {
  Server server;
  struct Case {
    const char* answer;
    const char* flow;  // CONFIGVALUE after the fetch; the launch wrote "1"
    const char* mountain;
    // The default fits an answer that leaves the probability out, which is stored as empty.
    const char* city = "";
    const char* country = "";
  };
  const char* kept = "earlier";  // what the last good fetch stored
  for (Case c : {
           Case{R"({"AB_FLOW":"2","mountain_prob":"0.5"})", "2", "0.5"},
           Case{R"({"AB_FLOW":2,"mountain_prob":0,"city_prob":1,"country_prob":"0.3"})", "2", "0",
                "1", "0.3"},
           // Written another way, a probability is stored as the hazard reads it.
           Case{R"({"AB_FLOW":"1","mountain_prob":"0.50","city_prob":"0.0","country_prob":"1.00"})",
                "1", "0.5", "0", "1.00"},
           Case{R"({"AB_FLOW":"3","mountain_prob":"yes","city_prob":"","country_prob":"0"})", "1",
                kept, "", "0"},
           Case{R"({"AB_FLOW":"home","mountain_prob":"-0.5","city_prob":"1.5",
                    "country_prob":"nan"})",
                "1", kept, kept, kept},
           Case{R"({"AB_FLOW":" 2","mountain_prob":".5","city_prob":"1e-1","country_prob":"0.5 "})",
                "1", kept, kept, kept},
           Case{R"({"AB_FLOW":"2.0","mountain_prob":"0x1","city_prob":[0.5],"country_prob":true})",
                "1", kept, kept, kept},
           Case{R"({"AB_FLOW":"","mountain_prob":"1"})", "1", "1"},
       }) {
    logged.clear();
    // One server serves all the cases: the body behind "/answer" is replaced before each fetch.
    server.answerWith(c.answer);
    fetch(server.url("/answer"));
    EXPECT_EQ(text(pref::kConfigValue), c.flow) << c.answer;
    EXPECT_EQ(text(pref::kMountain), c.mountain) << c.answer;
    EXPECT_EQ(text(pref::kCity), c.city) << c.answer;
    // Normalising differs by key: "0.50" for the mountain becomes "0.5" and "0.0" for the city
    // becomes "0", but "1.00" for the country stays as sent.
    EXPECT_EQ(text(pref::kCountry), c.country) << c.answer;
    // A stored "1" can mean that the server sent it or that its value was refused and the launch's
    // stayed. The refusal is expected in the log only when the answer does not itself begin with a
    // flow of "1".
    if (std::string(c.flow) == "1" && !std::string(c.answer).starts_with(R"({"AB_FLOW":"1")")) {
      EXPECT_TRUE(saidSomething("\"AB_FLOW\" is not stored: only \"1\" (the home screen) or \"2\""))
          << c.answer;
    }
    // This compares pointers, not characters. It works because the refused cases were built with
    // `kept` itself, so a new case must use that variable and not its own "earlier" literal.
    if (c.mountain == kept) {
      EXPECT_TRUE(saidSomething("\"mountain_prob\" is not stored: it is not a probability"))
          << c.answer;
    }
    expectProgressUntouched();
  }
}

TEST_F(RemoteConfig, EveryFailedFetchLeavesPlayAndProgressAsTheyWere) {
  Server server;
  struct Case {
    std::string url;
    const char* said;
    // The nested answer is raised to 1 << 20, or 1048576 bytes: its body of over 200 KB would
    // otherwise hit the size limit first and never reach the depth check.
    int maxBodyBytes = 64 * 1024;
  };
  std::string refused;
  {
    // Its destructor closes the port at the end of this block, while the address lives on in
    // `refused`.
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
        Case{server.url("/all", "https"), "no secure connection could be made"},
        Case{refused, "no connection could be made to the server"},
        Case{"http://192.0.2.1:9/all", ""}}) {  // unroutable: refused or timed out, by the network
    logged.clear();
    RemoteConfigLoader& l = fetch(c.url, 1000, c.maxBodyBytes);
    // Being available reflects the dependency check, not the outcome of the fetch, so it stays
    // true after a failure.
    EXPECT_TRUE(l.available()) << c.url;
    EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Failure) << c.url;
    EXPECT_TRUE(saidSomething("nothing fetched")) << c.url;
    // The unroutable address has no fixed message, because the way it fails depends on the
    // network.
    if (*c.said) {
      EXPECT_TRUE(saidSomething(c.said)) << c.url;
    }
    expectNothingStored();
  }
}

TEST_F(RemoteConfig, AServerThatNeverAnswersTimesOutWhileTheGameRuns) {
  Server server;
  // The 300 ms read timeout expires long before the 5 s for which "/silent" can hold its answer.
  RemoteConfigLoader& l = fetch(server.url("/silent"), 300);
  EXPECT_TRUE(l.available());
  EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Failure);
  // Each pass sleeps at least 2 ms, so 300 ms gives room for at most about 150 frames. The bound
  // of 20 leaves a wide margin for a slow machine.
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
    // Pending here means that no fetch was started: the dependency check stopped the loader before
    // it asked for one.
    EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Pending) << "never asked";
    expectNothingStored();
    if (*c.url) {
      EXPECT_TRUE(saidSomething("the remote configuration address")) << c.url;
    }
  }
}

TEST_F(RemoteConfig, AServerThatStallsOrTricklesIsCutOffAndTheLogSaysHow) {
  // Ends without the blank line that closes an HTTP header block, so each script decides whether
  // the headers are ever finished.
  const std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
  struct Case {
    const char* what;
    RawServer::Script script;
    const char* said;
  };
  for (const Case& c : {
           Case{"headers a byte at a time",
                [&](int fd, const std::atomic<bool>&stop) {
                  // The client never sees the end of the headers, however many bytes arrive.
                  RawServer::trickle(fd, headers + "X-Slow: yes\r\n", stop);
                },
                "the server did not send its whole answer within 500 ms"},
           Case{"a body a byte at a time",
                [&](int fd, const std::atomic<bool>&stop) {
                  // The promised 60000 bytes stay below the 65536 limit, so the size check cannot
                  // be what ends this fetch.
                  RawServer::send(fd, headers + "Content-Length: 60000\r\n\r\n{\"AB_FLOW\":\"2\",");
                  RawServer::trickle(fd, " ", stop);
                },
                "the server did not send its whole answer within 500 ms"},
           Case{"a body shorter than it said",
                [&](int fd, const std::atomic<bool>&) {
                  // Only 15 of the promised 100 bytes are sent. They form a complete JSON object,
                  // so the length alone shows that the answer was cut short.
                  RawServer::send(fd, headers + "Content-Length: 100\r\n\r\n{\"AB_FLOW\":\"2\"}");
                },
                "the answer was cut short: the connection closed before its end"},
           Case{"no answer, the connection closed", [](int, const std::atomic<bool>&) {},
                "the connection closed before an answer came"},
           Case{"no answer, the connection kept open",
                [](int, const std::atomic<bool>&stop) {
                  // Stays silent for up to 100 * 10 ms = 1 s, well past the 200 ms read timeout.
                  for (int i = 0; i < 100 && !stop; ++i) std::this_thread::sleep_for(10ms);
                },
                "the server sent nothing for 200 ms"},
       }) {
    logged.clear();
    RawServer server(c.script);
    // A 500 ms deadline: 100 to connect and twice the 200 ms read timeout.
    RemoteConfigLoader& l = fetch(server.url(), 200, 64 * 1024, 100);
    EXPECT_TRUE(l.available()) << c.what;
    EXPECT_EQ(service->lastFetch().status, tr::LastFetchStatus::Failure) << c.what;
    EXPECT_TRUE(saidSomething(std::string("nothing fetched (") + c.said + ")")) << c.what;
    // Only the messages that name a time in ms belong to fetches that had to wait. The closed
    // connections fail at once and may leave no time for frames.
    if (std::string(c.said).find("ms") != std::string::npos) {
      EXPECT_GT(framesWhileFetching, 5) << "frames went on during the wait: " << c.what;
    }
    expectNothingStored();
  }
}

TEST_F(RemoteConfig, ALoaderWhoseSceneWentAwayStoresNothingAndShutdownStopsAFetch) {
  Server server;
  launch();
  // A local service, not the fixture's, so that the test can destroy it in the middle of a fetch.
  auto s = std::make_unique<tr::HttpRemoteConfig>(
      tr::HttpRemoteConfigOptions{.url = server.url("/silent"), .readTimeoutMs = 5000},
      engine.mainThread());
  engine.setRemoteConfig(s.get());
  tr::GameObject& o = engine.createObject("RemoteConfig");
  o.addComponent<RemoteConfigLoader>();
  engine.tick(1.f / 60.f);
  engine.tick(1.f / 60.f);
  // The loader goes while its fetch is still held by the server, so a completion arriving later
  // has nobody to store its values.
  engine.destroy(&o);
  engine.tick(1.f / 60.f);
  const auto before = std::chrono::steady_clock::now();
  s.reset();  // the fetch is stopped, not waited out
  // Both the 5 s read timeout and the server's own 5 s hold are longer than this, so a destructor
  // that waited for either would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 4s);
  // The engine must let go of the destroyed service before the next frame runs.
  engine.setRemoteConfig(nullptr);
  engine.tick(1.f / 60.f);  // a completion, if one was posted, finds no loader
  expectNothingStored();
}

TEST_F(RemoteConfig, TheSampleConfigurationInAssetsIsAcceptedWhole) {
  std::ifstream in(std::string(ASSETS_DIR) + "/remote_config.sample.json");
  std::stringstream text;
  text << in.rdbuf();
  // parse throws on malformed or empty text, so a missing file fails the test here. The sample has
  // to hold its tables as strings, since get<std::string> throws for any other type.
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
    // No value means that the whole answer is refused, which differs from an accepted answer with
    // an empty map.
    std::optional<Values> values;
    const char* why = "";
  };
  // Gives n arrays one inside the other. Within an object, 63 of them make 64 levels and pass,
  // while 64 make 65 and are refused.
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
    // Accepted cases expect an empty text, which find() locates in any string, so this checks the
    // reason only for refused answers.
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}
