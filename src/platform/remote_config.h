// SPDX-License-Identifier: MIT
#pragma once
// Remote configuration: in-app defaults, an asynchronous fetch, activation of what was fetched
// and text values by key. Completions are handed to the main thread (the frame drains them), so
// their handlers may touch scene objects and the preference store.
#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace tr {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

// How an asynchronous task ended.
enum class TaskState { Completed, Cancelled, Faulted };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::Pending;
  FetchFailureReason reason = FetchFailureReason::None;
  std::string message;  // why it failed, for the log; empty on success
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // Ends with Available when the service can fetch (a configuration address is set and usable).
  virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Values that getString() answers for keys nothing was fetched for.
  virtual void setDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Asks the server (a cache expiry of zero asks every time); `done` runs on the main thread.
  virtual void fetch(std::chrono::seconds cacheExpiry, std::function<void(TaskState)> done) = 0;
  virtual FetchInfo lastFetch() const = 0;
  // Makes the last successful fetch the values read; false when there was nothing new.
  virtual bool activateFetched() = 0;
  // The activated value, else the default, else the empty text.
  virtual std::string getString(const std::string& key) const = 0;
};

}  // namespace tr
