// SPDX-License-Identifier: MIT
#pragma once
// Remote configuration over HTTP(S): one GET of a JSON object of key → text from the configured
// address, on a worker thread, with connect and read timeouts, a deadline for the whole exchange
// and a size cap; certificates are checked and redirects are not followed. Completions reach the
// main thread through the engine's queue. No address: the dependency check says unavailable and
// nothing is fetched.
#include <memory>
#include <string>

#include "platform/remote_config.h"
#include "platform/remote_config/answer.h"

namespace tr {

class MainThreadQueue;

struct HttpRemoteConfigOptions {
  std::string url;  // http:// or https://
  int connectTimeoutMs = 3000;
  int readTimeoutMs = 5000;
  int maxBodyBytes = 64 * 1024;
  // The whole exchange, from the connection to the answer's last byte, ends by then.
  int deadlineMs() const { return connectTimeoutMs + 2 * readTimeoutMs; }
};

class HttpRemoteConfig : public RemoteConfig {
 public:
  HttpRemoteConfig(HttpRemoteConfigOptions options, MainThreadQueue& mainThread);
  // Stops a fetch in flight (its completion says cancelled) and waits for the worker.
  ~HttpRemoteConfig() override;
  HttpRemoteConfig(const HttpRemoteConfig&) = delete;
  HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

  void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void setDefaults(const std::map<std::string, std::string>& defaults) override;
  void fetch(std::chrono::seconds cacheExpiry, std::function<void(TaskState)> done) override;
  FetchInfo lastFetch() const override;
  bool activateFetched() override;
  std::string getString(const std::string& key) const override;

  // Why the address cannot be used, or empty when it can.
  static std::string addressProblem(const std::string& url);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tr
