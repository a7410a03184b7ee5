// SPDX-License-Identifier: MIT
#pragma once
// The application delegate's analytics: the secondary service's start, the retention days and
// the retention event form.
#include <string>

#include "platform/engine.h"

class AppDelegateAnalytics {
 public:
  virtual ~AppDelegateAnalytics() = default;

  // Starts the secondary service with crash reporting, verbose logging and the store build's
  // key; once per process.
  void initializeSecondaryAnalytics();
  // The retention-day rule, at every launch.
  void logDaysEvent();
  // Logs `eventName` with one parameter whose name and value are both empty; the other
  // arguments are accepted and not used.
  void logAnalyticsEvent(const std::string& eventName, const std::string& param1Name = {},
                         const std::string& param1Value = {}, const std::string& param2Name = {},
                         const std::string& param2Value = {}, const std::string& param3Name = {},
                         const std::string& param3Value = {});

  // The primary service at every launch: collection on (unless the settings keep it off), then
  // "custom_progress_event" with "percent" = 0.4 (the single-precision value, widened).
  void logLaunchProgress();

  // For the delegate's describe(): `describeAnalytics<D>(s);` (see describeAdverts).
  template <class D>
  static void describeAnalytics(auto& s) {
    s.op("initializeSecondaryAnalytics",
         &D::template forward<&AppDelegateAnalytics::initializeSecondaryAnalytics>);
    s.op("logDaysEvent", &D::template forward<&AppDelegateAnalytics::logDaysEvent>);
    s.op("logLaunchProgress", &D::template forward<&AppDelegateAnalytics::logLaunchProgress>);
  }

 protected:
  virtual tr::Engine& analyticsEngine() const = 0;
};
