/*
 * Runs the fetch as a chain of callbacks: start() checks the dependencies, an available service
 * gets its default and a fetch, and FetchComplete copies the results into the members and the
 * preference store. Each step asks the engine for the service again and stops quietly when there
 * is none. A failed fetch leaves earlier stored values alone.
 */
#include "services/remote_config_loader.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "services/level_tables.h"

using tr::Prefs;

namespace {

// The loader's continuations run later, on the main thread; by then its scene may be gone.
template <class Fn>
auto whileAlive(RemoteConfigLoader& loader, Fn fn) {
  // Captures a Ref instead of a plain pointer and looks it up when the callback runs; if the
  // loader is gone, the callback does nothing. `fn` receives the loader as an argument, so it need
  // not capture `this`.
  return [ref = tr::Ref<RemoteConfigLoader>(loader), fn](auto... args) {
    if (RemoteConfigLoader* l = ref.get()) fn(*l, args...);
  };
}

void storeTable(std::string_view key, const char* remoteKey, const std::string& table,
                std::optional<std::string> (*problem)(const std::string&)) {
  // A refused table returns before the write, so the preference keeps what it held.
  if (auto why = problem(table)) {
    tr::log::warn(std::string("remote configuration: \"") + remoteKey +
                  "\" is not stored: " + *why + "; the built-in table stays");
    return;
  }
  Prefs::setString(key, table);
}

}  // namespace

void RemoteConfigLoader::start() {
  tr::RemoteConfig* service = engine().remoteConfig();
  if (!service) return;  // no service in this run: the stored values stay as they are
  service->checkAndFixDependencies(
      whileAlive(*this, [](RemoteConfigLoader& l, tr::DependencyStatus status) {
        // Recorded whatever the outcome, because available() reads it.
        l.dependencyStatus = status;
        if (status == tr::DependencyStatus::Available) l.initializeRemoteConfig();
      }));
}

void RemoteConfigLoader::initializeRemoteConfig() {
  tr::RemoteConfig* service = engine().remoteConfig();
  if (!service) return;
  service->setDefaults({{abTesting, "1"}});
  FetchDataAsync();
}

void RemoteConfigLoader::FetchDataAsync() {
  tr::RemoteConfig* service = engine().remoteConfig();
  if (!service) return;
  // A cache expiry of zero: every run asks the server.
  service->fetch(
      std::chrono::seconds(0),
      whileAlive(*this, [](RemoteConfigLoader& l, tr::TaskState t) { l.FetchComplete(t); }));
}

void RemoteConfigLoader::FetchComplete(tr::TaskState fetchTask) {
  tr::RemoteConfig* service = engine().remoteConfig();
  if (!service) return;
  const tr::FetchInfo info = service->lastFetch();
  // Both must hold: the task has completed and the service reports the fetch itself as a success.
  if (fetchTask != tr::TaskState::Completed || info.status != tr::LastFetchStatus::Success) {
    if (!info.message.empty()) {
      tr::log::info("remote configuration: nothing fetched (" + info.message + ")");
    }
    return;
  }
  // Activation comes before the reads below, which are meant to pick up the values just fetched.
  service->activateFetched();
  value_ = service->getString(abTesting);
  scorevalue_ = service->getString(levelScore);
  timevalue_ = service->getString(levelTime);
  mountainvalue = service->getString(mtn_prob);
  cityvalue = service->getString(city_prob);
  countryvalue = service->getString(country_prob);

  Prefs::setString(pref::kConfigValue, value_);
  // The member keeps the fetched text even when the table is refused; only the preference is
  // guarded.
  storeTable(pref::kScoreValue, "level_score", scorevalue_, scoreTableProblem);
  storeTable(pref::kTimeValue, "level_time", timevalue_, timeTableProblem);
  Prefs::setString(pref::kMountain, mountainvalue);
  Prefs::setString(pref::kCity, cityvalue);
  Prefs::setString(pref::kCountry, countryvalue);
}
