// SPDX-License-Identifier: MIT
#pragma once
// The primary analytics service: named events with parameters, logged in order. The log kept
// here is what the drive protocol's `events` command answers; a service that sends events on
// plugs in behind the same interface.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tr {

struct AnalyticsEvent {
  std::string name;
  // One text or number parameter, or a list of named texts (the "success" form).
  std::vector<std::pair<std::string, std::variant<std::string, double>>> parameters;
  bool list = false;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual void logEvent(const std::string& name, const std::string& parameter,
                        const std::string& value) = 0;
  virtual void logEvent(const std::string& name, const std::string& parameter, double value) = 0;
  virtual void logEvent(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& parameters) = 0;
};

// The secondary service: only started, with crash reporting; the game sends it no events.
enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error };

struct SecondaryAnalyticsConfig {
  bool crashReporting = false;
  bool logging = false;
  AnalyticsLogLevel logLevel = AnalyticsLogLevel::Info;
};

class SecondaryAnalytics {
 public:
  virtual ~SecondaryAnalytics() = default;
  // Once per process; a later start changes nothing. An empty key starts it without one.
  virtual void start(const SecondaryAnalyticsConfig& config, const std::string& apiKey) = 0;
  virtual bool started() const = 0;
};

class SecondaryAnalyticsBuilder {
 public:
  SecondaryAnalyticsBuilder& withCrashReporting(bool on) {
    config_.crashReporting = on;
    return *this;
  }
  SecondaryAnalyticsBuilder& withLogEnabled(bool on) {
    config_.logging = on;
    return *this;
  }
  SecondaryAnalyticsBuilder& withLogLevel(AnalyticsLogLevel level) {
    config_.logLevel = level;
    return *this;
  }
  void build(SecondaryAnalytics& service, const std::string& apiKey) const {
    service.start(config_, apiKey);
  }
  const SecondaryAnalyticsConfig& config() const { return config_; }

 private:
  SecondaryAnalyticsConfig config_;
};

// Keeps every event in memory, in order.
class EventLog : public Analytics {
 public:
  void setCollectionEnabled(bool enabled) override;
  void logEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;
  void logEvent(const std::string& name, const std::string& parameter, double value) override;
  void logEvent(const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& parameters) override;

  std::vector<AnalyticsEvent> events(std::size_t since = 0) const;
  std::size_t count() const;
  bool collectionEnabled() const;

 private:
  void add(AnalyticsEvent e);
  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
  bool enabled_ = true;
};

// Sends the logged events on to an HTTP(S) endpoint in the background, in batches, from a queue
// kept on disk (upload-queue.jsonl beside the log): events logged offline go out on a later run,
// and a batch leaves the queue only once the endpoint took it (a 2xx answer). Failures are
// retried later, waiting longer each time. The main thread only hands lines over.
class AnalyticsUploader {
 public:
  struct Options {
    std::string endpoint;  // http:// or https://
    std::filesystem::path directory;
    int batchSize = 50;
    int connectTimeoutMs = 3000;
    int readTimeoutMs = 5000;
    std::chrono::milliseconds firstRetry{2000};
    std::chrono::milliseconds longestRetry{300000};
    std::chrono::milliseconds idle{1000};  // how often queued events are looked at
  };
  struct Stats {
    int batchesSent = 0;
    int eventsSent = 0;
    int failedAttempts = 0;
    std::string lastError;
  };
  explicit AnalyticsUploader(Options options);
  // Stops the worker (a request in flight is cut off); what was not sent stays queued on disk.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  void enqueue(std::string line);  // one JSON line, without its line feed
  Stats stats() const;
  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The primary service's log on disk: each event one JSON line appended to events.jsonl in the
// user's state directory, with the local time it was logged. One write() per event, so a crash
// loses at most the event being written. Over `rotateBytes` the file moves to events.1.jsonl
// (and older ones up to `keepOld`). Every event also goes on to `next` (the in-memory log that
// the drive protocol answers from). With collection off in the settings nothing is kept.
class JsonLinesEventLog : public Analytics {
 public:
  struct Options {
    std::filesystem::path directory;
    std::uint64_t rotateBytes = 1024 * 1024;
    int keepOld = 3;
    bool allowed = true;  // the settings' switch; the game's own switch cannot override it
  };
  JsonLinesEventLog(Options options, Analytics* next);
  ~JsonLinesEventLog() override;
  JsonLinesEventLog(const JsonLinesEventLog&) = delete;
  JsonLinesEventLog& operator=(const JsonLinesEventLog&) = delete;

  // Opens (creates) the log; false with a message when the directory or file cannot be
  // written, or the file is not a regular one (a FIFO, a device, a symbolic link). Events then
  // still reach `next`.
  bool open(std::string* error);
  const std::filesystem::path& path() const { return path_; }
  // Every event kept is also handed to `uploader` (none: events stay local).
  void setUploader(AnalyticsUploader* uploader) { uploader_ = uploader; }

  void setCollectionEnabled(bool enabled) override;
  void logEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;
  void logEvent(const std::string& name, const std::string& parameter, double value) override;
  void logEvent(const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& parameters) override;

 private:
  void write(const AnalyticsEvent& e);
  void rotate();
  Options options_;
  Analytics* next_;
  AnalyticsUploader* uploader_ = nullptr;
  std::filesystem::path path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool enabled_ = true;
  bool warned_ = false;
};

// The secondary service as this game runs it: it only notes its start (never the key) and turns
// the crash reporter on for `directory`.
class LocalSecondaryAnalytics : public SecondaryAnalytics {
 public:
  LocalSecondaryAnalytics(std::filesystem::path directory, std::string build)
      : directory_(std::move(directory)), build_(std::move(build)) {}
  void start(const SecondaryAnalyticsConfig& config, const std::string& apiKey) override;
  bool started() const override { return started_; }
  const SecondaryAnalyticsConfig& config() const { return config_; }

 private:
  std::filesystem::path directory_;
  std::string build_;
  SecondaryAnalyticsConfig config_;
  bool started_ = false;
};

struct LoggedEvent {
  std::string time;  // "2026-12-23 22:51:07", local
  AnalyticsEvent event;
};

struct EventLogReading {
  std::vector<LoggedEvent> events;    // oldest first
  int unreadableLines = 0;            // a line cut short by a crash, edited by hand, or too long
  std::vector<std::string> problems;  // files that were not read, and why
};

// Reads the log and its rotated files, oldest first; events logged before `since` (a prefix of
// the time form, "2026-12-23" or "2026-12-23 22:00") are left out. Only regular files are read
// (never through a link), and a line over 64 KiB is skipped without being held.
EventLogReading readEventLog(const std::filesystem::path& directory, const std::string& since = {});

// $XDG_STATE_HOME/threeroads, or ~/.local/state/threeroads.
std::filesystem::path defaultStateDirectory();

}  // namespace tr
