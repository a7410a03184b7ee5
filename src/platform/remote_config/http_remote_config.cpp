// SPDX-License-Identifier: MIT
#include "platform/remote_config/http_remote_config.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/crash_reporter.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/log.h"

namespace tr {

namespace {

struct Address {
  std::string origin;  // scheme://host[:port]
  std::string path;    // from the first "/" on, query included
};

std::optional<Address> splitAddress(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const std::size_t slash = url.find('/', scheme + 3);
  Address a;
  a.origin = url.substr(0, slash);
  a.path = slash == std::string::npos ? "/" : url.substr(slash);
  if (a.origin.size() <= scheme + 3) return std::nullopt;
  return a;
}

using Clock = std::chrono::steady_clock;

// httplib takes seconds and microseconds apart: 2500 ms becomes 2 s and 500000 µs.
void setTimeouts(httplib::Client& cli, const HttpRemoteConfigOptions& o) {
  cli.set_connection_timeout(o.connectTimeoutMs / 1000, (o.connectTimeoutMs % 1000) * 1000);
  cli.set_read_timeout(o.readTimeoutMs / 1000, (o.readTimeoutMs % 1000) * 1000);
  cli.set_write_timeout(o.readTimeoutMs / 1000, (o.readTimeoutMs % 1000) * 1000);
  cli.set_follow_location(false);  // a redirect is an answer we do not take
  cli.enable_server_certificate_verification(true);
  cli.set_keep_alive(false);
}

struct Failure {
  FetchFailureReason reason;
  std::string why;
};

std::string ms(int milliseconds) {
  return std::to_string(milliseconds) + " ms";
}

// What came of the GET: the body gathered as far as the size cap and the deadline let it, and
// what is known of how it went.
struct Download {
  std::string body;
  bool tooBig = false;
  int status = 0;                    // 0 until the status line and headers are in
  Clock::time_point lastProgress{};  // the start, then each piece of the body
};

// A failed exchange in words an operator can act on: httplib's own names ("Read") say little.
std::string exchangeFailure(httplib::Error error, const Download& d,
                            const HttpRemoteConfigOptions& o) {
  switch (error) {
    case httplib::Error::Connection:
      return "no connection could be made to the server";
    case httplib::Error::ConnectionTimeout:
      return "the server did not take the connection within " + ms(o.connectTimeoutMs);
    case httplib::Error::Read: {
      // A read ends by the connection closing or by a wait past the read timeout; which one it
      // was shows in how long nothing came.
      const auto quiet = Clock::now() - d.lastProgress;
      if (quiet >= std::chrono::milliseconds(o.readTimeoutMs * 9 / 10)) {
        return "the server sent nothing for " + ms(o.readTimeoutMs);
      }
      return d.status != 0 ? "the answer was cut short: the connection closed before its end"
                           : "the connection closed before an answer came";
    }
    case httplib::Error::Write:
      return "the request could not be sent";
    case httplib::Error::SSLConnection:
      return "no secure connection could be made (is the address https:// on a plain server?)";
    case httplib::Error::SSLLoadingCerts:
      return "the system's certificates could not be loaded";
    case httplib::Error::SSLServerVerification:
      return "the server's certificate does not check out";
    case httplib::Error::Compression:
      return "the answer's compression could not be undone";
    default:
      return "the exchange failed (" + httplib::to_string(error) + ")";
  }
}

// What went wrong with the transfer itself, if anything: too big, too slow, another status than
// 200, or no whole answer at all.
std::optional<Failure> transferProblem(const httplib::Result& result, const Download& d,
                                       bool deadlinePassed, const HttpRemoteConfigOptions& o) {
  if (d.tooBig) {
    return Failure{FetchFailureReason::Invalid,
                   "the answer is over " + std::to_string(o.maxBodyBytes) + " bytes"};
  }
  if (deadlinePassed) {
    return Failure{FetchFailureReason::Error,
                   "the server did not send its whole answer within " + ms(o.deadlineMs())};
  }
  if (d.status != 0 && d.status != 200) {
    return Failure{FetchFailureReason::Error,
                   "the server answered HTTP " + std::to_string(d.status) +
                       (d.status >= 300 && d.status < 400 ? " (redirects are not followed)" : "")};
  }
  if (!result) return Failure{FetchFailureReason::Error, exchangeFailure(result.error(), d, o)};
  return std::nullopt;
}

}  // namespace

struct HttpRemoteConfig::State {
  HttpRemoteConfigOptions options;
  // Held by reference, so the queue must outlive the worker, which posts its completion there.
  MainThreadQueue& mainThread;

  mutable std::mutex mutex;  // guards what follows; the worker and the main thread share it
  std::map<std::string, std::string> defaults, fetched, active;
  bool fetchedPending = false;  // fetched values not yet activated
  FetchInfo last;
  Clock::time_point lastSuccess{};
  bool everSucceeded = false;
  httplib::Client* client = nullptr;  // the request in flight, to stop it
  std::atomic<bool> stopping{false};
  std::atomic<bool> busy{false};          // a request is in flight
  std::condition_variable exchangeEnded;  // wakes the deadline's watch
  bool exchangeDone = false;
  std::atomic<bool> deadlinePassed{false};
  std::thread worker;

  State(HttpRemoteConfigOptions o, MainThreadQueue& q) : options(std::move(o)), mainThread(q) {}

  // One request; fills `last` and `fetched`. Runs on the worker.
  TaskState run();

  httplib::Result download(httplib::Client& cli, const std::string& path, Download& d);
  // Cuts the exchange off once the deadline has passed, whatever stage it is at: a server that
  // trickles its headers, or its body, a byte at a time never trips the read timeout.
  void watchDeadline(Clock::time_point deadline);
  // Fills `last`, and `fetched` on success; the mutex is held.
  TaskState settle(const httplib::Result& result, const Download& d);
};

std::string HttpRemoteConfig::addressProblem(const std::string& url) {
  if (url.empty()) return "no remote configuration address is set";
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    return "the remote configuration address must start with http:// or https://";
  }
  // Unsigned, so bytes from 0x80 up are not taken for negative values and refused as controls.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return "the remote configuration address holds spaces or controls";
  }
  if (!splitAddress(url)) return "the remote configuration address has no host";
  return {};
}

TaskState HttpRemoteConfig::State::run() {
  const Address address = *splitAddress(options.url);
  httplib::Client cli(address.origin);
  if (!cli.is_valid()) {
    std::lock_guard lock(mutex);
    last = {LastFetchStatus::Failure, FetchFailureReason::Error, "the address cannot be used"};
    return TaskState::Faulted;
  }
  setTimeouts(cli, options);
  {
    std::lock_guard lock(mutex);
    if (stopping) return TaskState::Cancelled;
    client = &cli;
    exchangeDone = false;
    deadlinePassed = false;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs());
  std::thread watch = startThread([this, deadline] { watchDeadline(deadline); });
  Download d;
  const httplib::Result result = download(cli, address.path, d);
  {
    std::lock_guard lock(mutex);
    client = nullptr;
    exchangeDone = true;
  }
  exchangeEnded.notify_all();
  watch.join();
  std::lock_guard lock(mutex);
  return settle(result, d);
}

void HttpRemoteConfig::State::watchDeadline(Clock::time_point deadline) {
  std::unique_lock lock(mutex);
  if (exchangeEnded.wait_until(lock, deadline, [this] { return exchangeDone; })) return;
  deadlinePassed = true;
  if (client) client->stop();
}

httplib::Result HttpRemoteConfig::State::download(httplib::Client& cli, const std::string& path,
                                                  Download& d) {
  d.lastProgress = Clock::now();
  return cli.Get(
      path, httplib::Headers{{"Accept", "application/json"}},
      [&](const httplib::Response& r) {
        d.status = r.status;
        return r.status == 200 && !stopping;
      },
      [&](const char* data, std::size_t n) {
        if (d.body.size() + n > static_cast<std::size_t>(options.maxBodyBytes)) {
          d.tooBig = true;
          return false;
        }
        d.body.append(data, n);
        d.lastProgress = Clock::now();
        return !stopping && !deadlinePassed;
      });
}

TaskState HttpRemoteConfig::State::settle(const httplib::Result& result, const Download& d) {
  auto fail = [&](FetchFailureReason reason, std::string why) {
    last = {LastFetchStatus::Failure, reason, std::move(why)};
    return TaskState::Faulted;
  };
  if (stopping) return TaskState::Cancelled;
  if (auto problem = transferProblem(result, d, deadlinePassed, options)) {
    return fail(problem->reason, std::move(problem->why));
  }
  std::string why;
  auto values = remoteConfigAnswer(d.body, &why);
  if (!values) return fail(FetchFailureReason::Invalid, std::move(why));
  fetched = std::move(*values);
  fetchedPending = true;
  last = {LastFetchStatus::Success, FetchFailureReason::None, {}};
  lastSuccess = Clock::now();
  everSucceeded = true;
  return TaskState::Completed;
}

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigOptions options, MainThreadQueue& mainThread)
    : state_(std::make_shared<State>(std::move(options), mainThread)) {}

HttpRemoteConfig::~HttpRemoteConfig() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    if (state_->client) state_->client->stop();
  }
  // Joined after the lock is released: run() needs the mutex to finish, and waiting while holding
  // it would deadlock.
  if (state_->worker.joinable()) state_->worker.join();
}

void HttpRemoteConfig::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
  const std::string problem = addressProblem(state_->options.url);
  DependencyStatus status = DependencyStatus::Available;
  if (!problem.empty()) {
    status = state_->options.url.empty() ? DependencyStatus::UnavailableDisabled
                                         : DependencyStatus::UnavailableInvalid;
    if (!state_->options.url.empty()) log::warn("remote configuration: " + problem);
  }
  // Completes later, as the service's check would, never inside the caller.
  state_->mainThread.post([done = std::move(done), status] {
    if (done) done(status);
  });
}

void HttpRemoteConfig::setDefaults(const std::map<std::string, std::string>& defaults) {
  std::lock_guard lock(state_->mutex);
  // Replaces the earlier defaults rather than merging with them.
  state_->defaults = defaults;
}

void HttpRemoteConfig::fetch(std::chrono::seconds cacheExpiry,
                             std::function<void(TaskState)> done) {
  std::shared_ptr<State> s = state_;
  auto complete = [s, done = std::move(done)](TaskState t) {
    s->mainThread.post([done, t] {
      if (done) done(t);
    });
  };
  if (!addressProblem(s->options.url).empty()) {
    {
      std::lock_guard lock(s->mutex);
      s->last = {LastFetchStatus::Failure, FetchFailureReason::Error,
                 addressProblem(s->options.url)};
    }
    complete(TaskState::Faulted);
    return;
  }
  {
    std::lock_guard lock(s->mutex);
    if (cacheExpiry.count() > 0 && s->everSucceeded &&
        Clock::now() - s->lastSuccess < cacheExpiry) {
      s->last = {LastFetchStatus::Success, FetchFailureReason::None, {}};
      complete(TaskState::Completed);
      return;
    }
    if (s->busy) {
      // One request at a time; the main thread never waits for one.
      s->last = {LastFetchStatus::Failure, FetchFailureReason::Throttled,
                 "a fetch is already running"};
      complete(TaskState::Faulted);
      return;
    }
    s->last = {LastFetchStatus::Pending, FetchFailureReason::None, {}};
    s->busy = true;
  }
  if (s->worker.joinable()) s->worker.join();  // finished: returns at once
  s->worker = startThread([s, complete] {
    const TaskState t = s->run();
    s->busy = false;
    complete(t);
  });
}

FetchInfo HttpRemoteConfig::lastFetch() const {
  std::lock_guard lock(state_->mutex);
  return state_->last;
}

bool HttpRemoteConfig::activateFetched() {
  std::lock_guard lock(state_->mutex);
  if (!state_->fetchedPending) return false;
  // A copy of the whole set: a key missing from the new one falls back to its default. A second
  // call returns false until another fetch succeeds.
  state_->active = state_->fetched;
  state_->fetchedPending = false;
  return true;
}

std::string HttpRemoteConfig::getString(const std::string& key) const {
  std::lock_guard lock(state_->mutex);
  // A key activated with empty text returns that text, not the default.
  if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
  if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
  return {};
}

}  // namespace tr
