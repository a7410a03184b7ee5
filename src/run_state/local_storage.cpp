// SPDX-License-Identifier: MIT
#include "run_state/local_storage.h"

#include "platform/prefs.h"
#include "run_state/pref_keys.h"

using tr::Prefs;

// Passes each call straight to the preference store under a fixed key, so nothing is held between
// calls and code that reads the same key directly sees the same value. Numbers and flags are
// stored as ints; the level tables, the configurations and the start date are stored as texts,
// which are neither parsed nor checked here.
void LocalStorage::setMode(int state) {
  Prefs::setInt(pref::kMode, state);
}
int LocalStorage::getMode() {
  return Prefs::getInt(pref::kMode);
}

// The result is a second read of the key, not the argument handed back, so it is what the getter
// would give at that moment.
std::string LocalStorage::setLevelsTime(const std::string& timevalue) {
  Prefs::setString(pref::kTimeValue, timevalue);
  return Prefs::getString(pref::kTimeValue);
}
std::string LocalStorage::getLevelsTime() {
  return Prefs::getString(pref::kTimeValue);
}

std::string LocalStorage::setLevelsScore(const std::string& scorevalue) {
  Prefs::setString(pref::kScoreValue, scorevalue);
  return Prefs::getString(pref::kScoreValue);
}
std::string LocalStorage::getLevelsScore() {
  return Prefs::getString(pref::kScoreValue);
}

void LocalStorage::setDefaultConfig(const std::string& v) {
  Prefs::setString(pref::kConfigValue, v);
}
std::string LocalStorage::getdefaultConfig() {
  return Prefs::getString(pref::kConfigValue);
}

// Each environment has a key of its own, so writing one text leaves the other two as they were.
void LocalStorage::setMountainProb(const std::string& v) {
  Prefs::setString(pref::kMountain, v);
}
std::string LocalStorage::getMountainProb() {
  return Prefs::getString(pref::kMountain);
}
void LocalStorage::setCityProb(const std::string& v) {
  Prefs::setString(pref::kCity, v);
}
std::string LocalStorage::getCityProb() {
  return Prefs::getString(pref::kCity);
}
void LocalStorage::setCountryProb(const std::string& v) {
  Prefs::setString(pref::kCountry, v);
}
std::string LocalStorage::getCountryProb() {
  return Prefs::getString(pref::kCountry);
}

void LocalStorage::setStartDateTime(const std::string& v) {
  Prefs::setString(pref::kStartDateTime, v);
}
std::string LocalStorage::getStartDateTime() {
  return Prefs::getString(pref::kStartDateTime);
}

// The day flags are kept as the int given and read back unchanged; the caller decides which value
// means logged.
void LocalStorage::setD1EventLogged(int state) {
  Prefs::setInt(pref::kDay1, state);
}
int LocalStorage::isDay1EvetLogged() {
  return Prefs::getInt(pref::kDay1);
}
void LocalStorage::setD7EventLogged(int state) {
  Prefs::setInt(pref::kDay7, state);
}
int LocalStorage::isDay7EvetLogged() {
  return Prefs::getInt(pref::kDay7);
}
void LocalStorage::setD15EventLogged(int state) {
  Prefs::setInt(pref::kDay15, state);
}
int LocalStorage::isDay15EvetLogged() {
  return Prefs::getInt(pref::kDay15);
}
void LocalStorage::setD30EventLogged(int state) {
  Prefs::setInt(pref::kDay30, state);
}
int LocalStorage::isDay30EvetLogged() {
  return Prefs::getInt(pref::kDay30);
}

// Reads the store at each call, so the label follows a change of level with nothing to refresh.
std::string levelLabel() {
  return "Level" + std::to_string(Prefs::getInt(pref::kLevelNo));
}
