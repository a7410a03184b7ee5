#pragma once
// The primary analytics service: named events with parameters, logged in order. The log kept
// here is what the drive protocol's `events` command answers; a service that sends events on
// plugs in behind the same interface.
#include <mutex>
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

}  // namespace tr
