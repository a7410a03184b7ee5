// SPDX-License-Identifier: MIT
#include "services/constants.h"

// Keeps the advertising identifiers in use and the sets they are picked from. The identifiers
// start empty, and setIdentifierSets() has to run before Ad_ids(), which copies one set into them.
const std::string Constants::BUILD_TYPE = "google";
std::string Constants::APP_ID;
std::string Constants::BANNER_ID;
std::string Constants::INTERSTITIAL_ID;
std::string Constants::REWARD_AD_ID;
std::string Constants::ANALYTICS_API_KEY;
const std::string Constants::INTERSTITIAL_ID_IOS = "tr-app-pub-0000000000000000/0000000002";
const std::string Constants::REWARD_AD_ID_IOS = "tr-app-pub-0000000000000000/0000000003";
const std::string Constants::BANNER_ID_IOS = "tr-app-pub-0000000000000000/0000000001";
const std::string Constants::APP_ID_IOS;
tr::AdBuilds Constants::sets_;

void Constants::setIdentifierSets(const tr::AdBuilds& sets) {
  // Identifiers already picked keep their old values until Ad_ids() is called again.
  sets_ = sets;
}

void Constants::Ad_ids(const std::string& buildtype) {
  // The match is exact, so "Google" with a capital picks no set.
  const tr::AdIdentifiers* set = buildtype == "google"    ? &sets_.google
                                 : buildtype == "samsung" ? &sets_.samsung
                                                          : nullptr;
  if (!set) return;
  APP_ID = set->appId;
  BANNER_ID = set->banner;
  INTERSTITIAL_ID = set->interstitial;
  REWARD_AD_ID = set->rewarded;
  ANALYTICS_API_KEY = set->analyticsKey;
}
