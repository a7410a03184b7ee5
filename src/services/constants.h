// SPDX-License-Identifier: MIT
#pragma once
// The store build's advertising identifiers and the secondary analytics key. The identifier
// sets are settings of the build; Ad_ids() picks the one of the running store build.
#include <string>

#include "platform/settings.h"

class Constants {
 public:
  Constants() = delete;
  static const std::string BUILD_TYPE;  // the compiled-in default store build, "google"

  static std::string APP_ID;
  static std::string BANNER_ID;
  static std::string INTERSTITIAL_ID;
  static std::string REWARD_AD_ID;
  static std::string ANALYTICS_API_KEY;

  // The network's public test units for iOS; the app id there is the empty text.
  static const std::string INTERSTITIAL_ID_IOS;
  static const std::string REWARD_AD_ID_IOS;
  static const std::string BANNER_ID_IOS;
  static const std::string APP_ID_IOS;

  // The identifier sets Ad_ids() chooses from (from the settings, at launch).
  static void setIdentifierSets(const tr::AdBuilds& sets);
  // "google" or "samsung" fills the identifiers from that set; any other text assigns nothing.
  static void Ad_ids(const std::string& buildtype);

 private:
  static tr::AdBuilds sets_;
};
