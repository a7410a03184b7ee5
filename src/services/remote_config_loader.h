// SPDX-License-Identifier: MIT
#pragma once
// Remote configuration as the game uses it: once per start of its scene, the loader asks the
// service for the flow variant, the two level tables and the three hazard probabilities, and
// stores what a successful fetch brings in the preference store. A level table is stored only
// when it is a whole, valid table; otherwise the launch defaults stay and the log says why.
#include <string>

#include "platform/engine.h"
#include "platform/remote_config.h"

class RemoteConfigLoader : public tr::WithSurface<RemoteConfigLoader> {
 public:
  static constexpr const char* kType = "RemoteConfigLoader";

  // The remote keys.
  std::string abTesting = "AB_FLOW";
  std::string levelScore = "level_score";
  std::string levelTime = "level_time";
  std::string mtn_prob = "mountain_prob";
  std::string city_prob = "city_prob";
  std::string country_prob = "country_prob";
  // What the last successful fetch brought, in the same order.
  std::string value_, scorevalue_, timevalue_, mountainvalue, cityvalue, countryvalue;
  tr::DependencyStatus dependencyStatus = tr::DependencyStatus::UnavailableOther;

  void start() override;
  void initializeRemoteConfig();
  void FetchDataAsync();
  void FetchComplete(tr::TaskState fetchTask);

  bool available() const { return dependencyStatus == tr::DependencyStatus::Available; }
  static void describe(auto& s) {
    s.field("abTesting", &RemoteConfigLoader::abTesting);
    s.field("levelScore", &RemoteConfigLoader::levelScore);
    s.field("levelTime", &RemoteConfigLoader::levelTime);
    s.field("mtn_prob", &RemoteConfigLoader::mtn_prob);
    s.field("city_prob", &RemoteConfigLoader::city_prob);
    s.field("country_prob", &RemoteConfigLoader::country_prob);
    s.field("value_", &RemoteConfigLoader::value_);
    s.field("scorevalue_", &RemoteConfigLoader::scorevalue_);
    s.field("timevalue_", &RemoteConfigLoader::timevalue_);
    s.field("mountainvalue", &RemoteConfigLoader::mountainvalue);
    s.field("cityvalue", &RemoteConfigLoader::cityvalue);
    s.field("countryvalue", &RemoteConfigLoader::countryvalue);
    s.property("available", &RemoteConfigLoader::available);
    s.op("initializeRemoteConfig", &RemoteConfigLoader::initializeRemoteConfig);
  }
};

// A second component of the same family: it holds a dependency status and does nothing else.
class RemoteConfigClass : public tr::WithSurface<RemoteConfigClass> {
 public:
  static constexpr const char* kType = "RemoteConfigClass";
  tr::DependencyStatus dependencyStatus = tr::DependencyStatus::UnavailableOther;
  static void describe(auto&) {}
};
