// SPDX-License-Identifier: MIT
#pragma once
// The services behind the engine's analytics, advert and remote-configuration facilities, made
// from the settings and handed to the engine for the run's length.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ads/simulated_network.h"
#include "platform/analytics.h"
#include "platform/remote_config/http_remote_config.h"

namespace tr {
class Engine;
struct Settings;
}  // namespace tr

namespace app {

class GameServices {
 public:
  // Events are kept in `stateDir` (and sent on when an endpoint is set) only when the settings
  // allow analytics; `build` names the game's build in the secondary analytics.
  GameServices(tr::Engine& engine, const tr::Settings& settings,
               const std::filesystem::path& stateDir, const std::string& build, std::uint32_t seed);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  tr::SimulatedAdNetwork& adNetwork() { return adNetwork_; }

 private:
  std::unique_ptr<tr::AnalyticsUploader> uploader_;  // outlives the log that feeds it
  tr::JsonLinesEventLog eventLog_;
  tr::LocalSecondaryAnalytics secondaryAnalytics_;
  tr::SimulatedAdNetwork adNetwork_;
  tr::HttpRemoteConfig remoteConfig_;
};

}  // namespace app
