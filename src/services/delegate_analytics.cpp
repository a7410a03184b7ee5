// SPDX-License-Identifier: MIT
#include "services/delegate_analytics.h"

#include "platform/analytics.h"
#include "platform/clock.h"
#include "services/constants.h"
#include "services/retention.h"

// Sends the launch and event analytics through the engine the delegate supplies. The secondary
// service is optional, so its start is skipped when the engine has none; the primary service is
// used without such a test and takes the progress event, the retention days and the named events.
void AppDelegateAnalytics::initializeSecondaryAnalytics() {
  tr::SecondaryAnalytics* service = analyticsEngine().secondaryAnalytics();
  if (!service) return;
  tr::SecondaryAnalyticsBuilder()
      .withCrashReporting(true)
      .withLogEnabled(true)
      .withLogLevel(tr::AnalyticsLogLevel::Verbose)
      .build(*service, Constants::ANALYTICS_API_KEY);
}

void AppDelegateAnalytics::logLaunchProgress() {
  tr::Analytics& analytics = analyticsEngine().analytics();
  analytics.setCollectionEnabled(true);
  analytics.logEvent("custom_progress_event", "percent", static_cast<double>(0.4f));
}

void AppDelegateAnalytics::logDaysEvent() {
  // Local time, the same kind of value the rule stores as its start date, so both ends of the day
  // count are read alike.
  logRetentionDays(tr::LocalDateTime::now(), analyticsEngine().analytics());
}

void AppDelegateAnalytics::logAnalyticsEvent(const std::string& eventName, const std::string&,
                                             const std::string&, const std::string&,
                                             const std::string&, const std::string&,
                                             const std::string&) {
  analyticsEngine().analytics().logEvent(eventName, {{"", ""}});
}
