// SPDX-License-Identifier: MIT
#include "services/remote_config_loader.h"

#include <cstdlib>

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

void notStored(const std::string& remoteKey, const std::string& why, const char* stays) {
  tr::log::warn("remote configuration: \"" + remoteKey + "\" is not stored: " + why + "; " + stays);
}

void storeTable(std::string_view key, const std::string& remoteKey, const std::string& table,
                std::optional<std::string> (*problem)(const std::string&)) {
  const char* stays = "the built-in table stays";
  if (table.empty()) return notStored(remoteKey, "the answer has no value for it", stays);
  if (auto why = problem(table)) return notStored(remoteKey, *why, stays);
  Prefs::setString(key, table);
}

// The flow variants the home action knows; any other text would leave it doing nothing.
void storeFlow(const std::string& remoteKey, const std::string& flow) {
  if (flow != "1" && flow != "2") {
    return notStored(remoteKey, "only \"1\" (the home screen) or \"2\" (level selection) is used",
                     "the built-in \"1\" stays");
  }
  Prefs::setString(pref::kConfigValue, flow);
}

// A hazard's odds as the hazard reads them: "0" never, "0.5" one chance in two, any other
// probability always; the empty text (the server sent none) leaves the hazard's own default.
// Another text is not stored, so the last good one stays. A probability written another way
// ("0.50", "0.0") is stored in the form the hazard reads as meant.
void storeOdds(std::string_view key, const std::string& remoteKey, const std::string& odds) {
  if (odds.empty()) {
    Prefs::setString(key, odds);
    return;
  }
  std::size_t digits = 0;
  while (digits < odds.size() && odds[digits] >= '0' && odds[digits] <= '9') ++digits;
  bool decimal = digits > 0;
  if (decimal && digits < odds.size()) {
    decimal = odds[digits] == '.' && digits + 1 < odds.size() &&
              odds.find_first_not_of("0123456789", digits + 1) == std::string::npos;
  }
  const double p = decimal && odds.size() <= 32 ? std::strtod(odds.c_str(), nullptr) : -1.0;
  if (!(p >= 0.0 && p <= 1.0)) {
    return notStored(remoteKey, "it is not a probability from 0 to 1", "the last one stored stays");
  }
  Prefs::setString(key, p == 0.0 ? "0" : p == 0.5 ? "0.5" : odds);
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
  if (fetchTask != tr::TaskState::Completed || info.status != tr::LastFetchStatus::Success) {
    if (!info.message.empty()) {
      tr::log::info("remote configuration: nothing fetched (" + info.message + ")");
    }
    return;
  }
  service->activateFetched();
  value_ = service->getString(abTesting);
  scorevalue_ = service->getString(levelScore);
  timevalue_ = service->getString(levelTime);
  mountainvalue = service->getString(mtn_prob);
  cityvalue = service->getString(city_prob);
  countryvalue = service->getString(country_prob);

  storeFlow(abTesting, value_);
  storeTable(pref::kScoreValue, levelScore, scorevalue_, scoreTableProblem);
  storeTable(pref::kTimeValue, levelTime, timevalue_, timeTableProblem);
  storeOdds(pref::kMountain, mtn_prob, mountainvalue);
  storeOdds(pref::kCity, city_prob, cityvalue);
  storeOdds(pref::kCountry, country_prob, countryvalue);
}
