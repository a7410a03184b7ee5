// SPDX-License-Identifier: MIT
// The analytics uploader: a worker thread, a queue file, batches posted with retries.
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/analytics.h"
#include "platform/crash_reporter.h"
#include "platform/log.h"

namespace tr {

namespace {
using Clock = std::chrono::steady_clock;
// Moves event lines from memory to a queue file and from there to the endpoint. enqueue only adds
// to `fresh`; the worker thread in run wakes once per idle period, appends those lines to the file
// with persist and posts batches with sendBatch until the queue is empty or an attempt fails. The
// mutex guards what both threads touch: `fresh`, `stopping`, `client` and `stats`. The file needs
// no lock here, as only the worker uses it.
constexpr const char* kQueue = "upload-queue.jsonl";

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty()) lines.push_back(std::move(l));
  }
  return lines;
}

// Replaces the file's lines atomically: a crash leaves the old queue or the new one.
bool writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                std::size_t from) {
  const auto temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (std::size_t i = from; i < lines.size(); ++i) out << lines[i] << '\n';
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}
}  // namespace

struct AnalyticsUploader::State {
  Options options;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> fresh;  // handed over, not yet on disk
  bool stopping = false;
  httplib::Client* client = nullptr;
  Stats stats;
  std::thread worker;

  explicit State(Options o) : options(std::move(o)) {}

  // Swapping takes the waiting lines out in one short step, so enqueue is not held up while the
  // file is written.
  void persist() {
    std::deque<std::string> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(fresh);
    }
    if (batch.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(options.directory, ec);
    std::ofstream out(options.directory / kQueue, std::ios::binary | std::ios::app);
    for (const auto& l : batch) out << l << '\n';
  }

  // One batch from the front of the queue; true when it was taken.
  bool sendBatch(std::string* error) {
    const auto file = options.directory / kQueue;
    const std::vector<std::string> lines = readLines(file);
    if (lines.empty()) return true;
    const std::size_t n = std::min(lines.size(), static_cast<std::size_t>(options.batchSize));
    // Lines are joined without being parsed, so each one must already be a complete JSON value.
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < n; ++i) {
      if (i) body += ',';
      body += lines[i];
    }
    body += "]}";

    const std::string& url = options.endpoint;
    const std::size_t scheme = url.find("://");
    // The search for the path starts after "://", or the scheme's own slashes would be found
    // first. Without a path, slash is npos: the whole endpoint names the host and the post goes to
    // "/".
    const std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    httplib::Client cli(url.substr(0, slash));
    if (!cli.is_valid()) {
      *error = "the endpoint cannot be used";
      return false;
    }
    cli.set_connection_timeout(options.connectTimeoutMs / 1000,
                               (options.connectTimeoutMs % 1000) * 1000);
    cli.set_read_timeout(options.readTimeoutMs / 1000, (options.readTimeoutMs % 1000) * 1000);
    cli.set_write_timeout(options.readTimeoutMs / 1000, (options.readTimeoutMs % 1000) * 1000);
    cli.set_follow_location(false);
    cli.enable_server_certificate_verification(true);
    {
      // Testing `stopping` and publishing `client` under one lock leaves two outcomes: the
      // destructor finds a client to stop, or nothing is sent.
      std::lock_guard lock(mutex);
      if (stopping) return false;
      client = &cli;
    }
    auto result =
        cli.Post(slash == std::string::npos ? "/" : url.substr(slash), body, "application/json");
    {
      // Cleared before `cli` goes out of scope, so the destructor cannot call stop on a destroyed
      // client.
      std::lock_guard lock(mutex);
      client = nullptr;
    }
    if (!result) {
      *error = httplib::to_string(result.error());
      return false;
    }
    if (result->status < 200 || result->status >= 300) {
      *error = "the endpoint answered HTTP " + std::to_string(result->status);
      return false;
    }
    // Lines logged since were appended after the ones sent: drop exactly the batch.
    persist();
    // Read again because persist may have added lines. With 70 queued, a batch of 50 and 5 new
    // ones, the file holds 75 and the last 25 are kept.
    std::vector<std::string> now = readLines(file);
    if (!writeLines(file, now, std::min(n, now.size()))) {
      *error = "the queue could not be rewritten";
      return false;
    }
    std::lock_guard lock(mutex);
    ++stats.batchesSent;
    stats.eventsSent += static_cast<int>(n);
    return true;
  }

  void run() {
    auto retry = options.firstRetry;
    auto nextAttempt = Clock::now();
    bool warned = false;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        // Once per idle period: events go out in batches, not one request each.
        wake.wait_for(lock, options.idle, [this] { return stopping; });
        if (stopping) break;
      }
      persist();
      if (Clock::now() < nextAttempt) continue;
      std::string error;
      bool more = true;
      while (more) {
        if (!sendBatch(&error)) {
          {
            std::lock_guard lock(mutex);
            // A request cut off by shutdown is not counted as a failure. The outer loop then sees
            // `stopping` at its wait and leaves.
            if (stopping) break;
            ++stats.failedAttempts;
            stats.lastError = error;
          }
          if (!warned) {
            log::info("analytics upload failed (" + error + "); it is tried again later");
            warned = true;
          }
          // The wait is set before doubling: with the defaults, failures in a row wait 2, 4, 8 and
          // so on to 256 seconds, then 300 each time. A batch that is taken resets it.
          nextAttempt = Clock::now() + retry;
          retry = std::min(retry * 2, options.longestRetry);
          break;
        }
        retry = options.firstRetry;
        warned = false;
        more = !readLines(options.directory / kQueue).empty();
        std::lock_guard lock(mutex);
        if (stopping) break;
      }
    }
    // Saves lines handed over since the last pass, so they go out on a later run.
    persist();
  }
};

AnalyticsUploader::AnalyticsUploader(Options options)
    : state_(std::make_shared<State>(std::move(options))) {
  state_->worker = startThread([s = state_] { s->run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    if (state_->client) state_->client->stop();
  }
  // Ends the idle wait at once; join then lets the worker finish its last persist.
  state_->wake.notify_all();
  state_->worker.join();
}

void AnalyticsUploader::enqueue(std::string line) {
  {
    std::lock_guard lock(state_->mutex);
    state_->fresh.push_back(std::move(line));
  }
}

AnalyticsUploader::Stats AnalyticsUploader::stats() const {
  std::lock_guard lock(state_->mutex);
  return state_->stats;
}

}  // namespace tr
