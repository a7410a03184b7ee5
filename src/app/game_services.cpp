// SPDX-License-Identifier: MIT
#include "app/game_services.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace app {

namespace {

// The seed is the run's own, not a setting; launch gives the engine the same one.
tr::AdSimulationOptions adOptions(const tr::AdSettings& a, std::uint32_t seed) {
  return {.enabled = a.enabled,
          .fill = a.fill,
          .latencyMs = a.latencyMs,
          .interstitialCloseDelayMs = a.interstitialCloseDelayMs,
          .videoSeconds = a.videoSeconds,
          .seed = seed};
}

tr::HttpRemoteConfigOptions remoteConfigOptions(const tr::ServiceSettings& s) {
  return {.url = s.remoteConfigUrl,
          .connectTimeoutMs = s.connectTimeoutMs,
          .readTimeoutMs = s.readTimeoutMs,
          .maxBodyBytes = s.maxBodyBytes};
}

}  // namespace

// Builds the services from the settings, then hands the engine pointers to these members, so a
// copy could not stand in for this object. uploader_ is still null while the others are built.
GameServices::GameServices(tr::Engine& engine, const tr::Settings& settings,
                           const std::filesystem::path& stateDir, const std::string& build,
                           std::uint32_t seed)
    : eventLog_({.directory = stateDir, .allowed = settings.analytics.enabled}, &engine.eventLog()),
      secondaryAnalytics_(stateDir, build),
      adNetwork_(engine, adOptions(settings.ads, seed)),
      remoteConfig_(remoteConfigOptions(settings.services), engine.mainThread()) {
  const tr::AnalyticsSettings& analytics = settings.analytics;
  if (analytics.enabled) {
    // A log that cannot be opened costs only a warning: the launch goes on and the engine is still
    // given eventLog_ below.
    if (std::string error; !eventLog_.open(&error)) {
      tr::log::warn(error + "; analytics events are not kept on disk");
    }
  } else {
    // With analytics off, the engine's own log, which eventLog_ was built with, is told to stop
    // collecting too.
    engine.eventLog().setCollectionEnabled(false);
  }
  engine.setAnalytics(&eventLog_);
  // Sending needs both consent in the settings and an endpoint; otherwise uploader_ stays null. It
  // is given the same directory as the log.
  if (analytics.enabled && !analytics.endpoint.empty()) {
    uploader_ = std::make_unique<tr::AnalyticsUploader>(
        tr::AnalyticsUploader::Options{.endpoint = analytics.endpoint, .directory = stateDir});
    eventLog_.setUploader(uploader_.get());
  }
  engine.setSecondaryAnalytics(&secondaryAnalytics_);
  engine.setAdNetwork(&adNetwork_);
  engine.setRemoteConfig(&remoteConfig_);
}

}  // namespace app
