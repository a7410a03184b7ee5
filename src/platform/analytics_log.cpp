// SPDX-License-Identifier: MIT
#include "platform/analytics.h"

namespace tr {

// Holds logged events in a vector that one mutex guards together with the collection switch, so
// logging and reading may happen on different threads. The logEvent forms all end in add, which
// drops the event while collection is off.
void EventLog::setCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void EventLog::add(AnalyticsEvent e) {
  std::lock_guard lock(mutex_);
  if (enabled_) events_.push_back(std::move(e));
}

void EventLog::logEvent(const std::string& name, const std::string& parameter,
                        const std::string& value) {
  add({name, {{parameter, value}}, false});
}

void EventLog::logEvent(const std::string& name, const std::string& parameter, double value) {
  add({name, {{parameter, value}}, false});
}

void EventLog::logEvent(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& parameters) {
  AnalyticsEvent e{name, {}, true};
  for (const auto& [k, v] : parameters) e.parameters.emplace_back(k, v);
  add(std::move(e));
}

std::vector<AnalyticsEvent> EventLog::events(std::size_t since) const {
  std::lock_guard lock(mutex_);
  // A caller can poll by passing the count it has already seen: with 5 events held, 3 returns the
  // last two and 5 returns none.
  if (since >= events_.size()) return {};
  return {events_.begin() + static_cast<std::ptrdiff_t>(since), events_.end()};
}

std::size_t EventLog::count() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

bool EventLog::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

}  // namespace tr
