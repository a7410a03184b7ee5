// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/analytics.h"

namespace {

using namespace std::chrono_literals;

// An endpoint that refuses the first `refuse` batches with 503, then takes them.
struct Endpoint {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  // Atomic because the test sets it while the server's threads read and lower it.
  std::atomic<int> refuse{0};
  std::mutex mutex;
  std::vector<std::string> received;  // event names, in arrival order

  Endpoint() {
    // A refused batch returns before its body is looked at, so received holds only events from
    // batches that were accepted.
    http.Post("/collect", [this](const httplib::Request& req, httplib::Response& r) {
      if (refuse > 0) {
        --refuse;
        r.status = 503;
        return;
      }
      auto body = nlohmann::json::parse(req.body);
      // Requests are handled on the server's threads while the test calls count(), so both take
      // this lock.
      std::lock_guard lock(mutex);
      for (const auto& e : body["events"]) received.push_back(e["event"].get<std::string>());
      r.status = 204;
    });
    // The system picks a free port, so parallel runs do not collide. Binding before the thread
    // starts means url() has the real number.
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Endpoint() {
    // Stopping makes listen_after_bind return, without which join would wait for ever.
    http.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return received.size();
  }
};

struct Dir {
  std::filesystem::path path;
  Dir() {
    char t[] = "/tmp/tr-upload-XXXXXX";
    path = mkdtemp(t);
  }
  ~Dir() { std::filesystem::remove_all(path); }
};

// Short delays keep the retries quick. With a batch size of 4, ten events need at least three
// batches.
tr::AnalyticsUploader::Options options(const std::string& url, const Dir& d) {
  return {.endpoint = url,
          .directory = d.path,
          .batchSize = 4,
          .connectTimeoutMs = 500,
          .readTimeoutMs = 500,
          .firstRetry = 20ms,
          .longestRetry = 80ms,
          .idle = 10ms};
}

// Polls for about five seconds at most (500 waits of 10 ms), then asks once more, so a condition
// met during the last wait still counts.
bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
  return done();
}

}  // namespace

TEST(AnalyticsUpload, BatchesAreRetriedUntilTakenAndArriveOnceInOrder) {
  Endpoint endpoint;
  endpoint.refuse = 2;
  Dir dir;
  // Declared before the log, which is given a pointer to it, so the log is destroyed first. The
  // endpoint and folder outlive both.
  tr::AnalyticsUploader up(options(endpoint.url(), dir));
  tr::JsonLinesEventLog log({.directory = dir.path}, nullptr);
  ASSERT_TRUE(log.open(nullptr));
  log.setUploader(&up);
  for (int i = 0; i < 10; ++i) log.logEvent("E" + std::to_string(i), "level", "Level1");
  ASSERT_TRUE(waitFor([&] { return endpoint.count() == 10; })) << endpoint.count();
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("E" + std::to_string(i));
  // Comparing the whole vector catches a batch that was delivered twice or out of turn as well as
  // a lost one.
  EXPECT_EQ(endpoint.received, expected);
  EXPECT_GE(up.stats().failedAttempts, 2);
  // A separate wait, because the endpoint records events before its reply has got back to the
  // uploader.
  EXPECT_TRUE(waitFor([&] { return up.stats().eventsSent == 10; }));
  EXPECT_TRUE(waitFor([&] {
    return std::filesystem::file_size(dir.path / "upload-queue.jsonl") == 0;
  })) << "nothing left queued";
}

TEST(AnalyticsUpload, EventsLoggedOfflineGoOutOnALaterRun) {
  Dir dir;
  std::string url;
  {
    // Borrows a port that was really free, then closes it, so connections to this address should
    // fail.
    Endpoint gone;
    url = gone.url();
  }  // nothing listens there now
  {
    tr::AnalyticsUploader up(options(url, dir));
    for (const char* e : {"Start", "Fail", "Left"}) {
      up.enqueue(R"({"event":")" + std::string(e) +
                 R"(","params":[],"time":"2026-12-23 10:00:00"})");
    }
    // Waits for a failed attempt before the uploader goes, so the events have been tried and must
    // be kept.
    ASSERT_TRUE(waitFor([&] { return up.stats().failedAttempts > 0; }));
  }
  Endpoint endpoint;
  auto later = options(endpoint.url(), dir);
  // Nothing is enqueued here: the three events can come only from what the first uploader left in
  // the folder.
  tr::AnalyticsUploader up(later);
  ASSERT_TRUE(waitFor([&] { return endpoint.count() == 3; })) << endpoint.count();
  EXPECT_EQ(endpoint.received, (std::vector<std::string>{"Start", "Fail", "Left"}));
}
