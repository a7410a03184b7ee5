/*
 * Keeps the game's mode, level tables, configuration and day flags in the preferences store. Each
 * setter and its getter share one literal key and no copy is held here, so a read returns what was
 * last written, even by code that uses Prefs directly. Changing a key on one side breaks the pair
 * and cuts off values already saved.
 */
#include "level_play/local_storage.h"

#include "platform/prefs.h"

using tr::Prefs;

void LocalStorage::setMode(int state) {
  Prefs::setInt("Mode", state);
}
// The game scene acts on 1 (free ride) and 2 (numbered levels); other values match neither.
int LocalStorage::getMode() {
  return Prefs::getInt("Mode");
}

// Returns the text read back from the store rather than the argument, so the caller gets what
// later reads will see.
std::string LocalStorage::setLevelsTime(const std::string& timevalue) {
  Prefs::setString("TIMEVALUE", timevalue);
  return Prefs::getString("TIMEVALUE");
}
std::string LocalStorage::getLevelsTime() {
  return Prefs::getString("TIMEVALUE");
}

std::string LocalStorage::setLevelsScore(const std::string& scorevalue) {
  Prefs::setString("SCOREVALUE", scorevalue);
  return Prefs::getString("SCOREVALUE");
}
std::string LocalStorage::getLevelsScore() {
  return Prefs::getString("SCOREVALUE");
}

void LocalStorage::setDefaultConfig(const std::string& v) {
  Prefs::setString("CONFIGVALUE", v);
}
std::string LocalStorage::getdefaultConfig() {
  return Prefs::getString("CONFIGVALUE");
}

void LocalStorage::setMountainProb(const std::string& v) {
  Prefs::setString("MOUNTAIN", v);
}
std::string LocalStorage::getMountainProb() {
  return Prefs::getString("MOUNTAIN");
}
void LocalStorage::setCityProb(const std::string& v) {
  Prefs::setString("CITY", v);
}
std::string LocalStorage::getCityProb() {
  return Prefs::getString("CITY");
}
void LocalStorage::setCountryProb(const std::string& v) {
  Prefs::setString("COUNTRY", v);
}
std::string LocalStorage::getCountryProb() {
  return Prefs::getString("COUNTRY");
}

void LocalStorage::setStartDateTime(const std::string& v) {
  Prefs::setString("STARTDT", v);
}
std::string LocalStorage::getStartDateTime() {
  return Prefs::getString("STARTDT");
}

// The day flags are plain ints stored as given; their meaning is left to the caller.
void LocalStorage::setD1EventLogged(int state) {
  Prefs::setInt("DAY1", state);
}
int LocalStorage::isDay1EvetLogged() {
  return Prefs::getInt("DAY1");
}
void LocalStorage::setD7EventLogged(int state) {
  Prefs::setInt("DAY7", state);
}
int LocalStorage::isDay7EvetLogged() {
  return Prefs::getInt("DAY7");
}
void LocalStorage::setD15EventLogged(int state) {
  Prefs::setInt("DAY15", state);
}
int LocalStorage::isDay15EvetLogged() {
  return Prefs::getInt("DAY15");
}
void LocalStorage::setD30EventLogged(int state) {
  Prefs::setInt("DAY30", state);
}
int LocalStorage::isDay30EvetLogged() {
  return Prefs::getInt("DAY30");
}

// Uses the stored number, not runState().levelNo, so the label can change during a run if the
// preference does. A stored 3 gives "Level3".
std::string levelLabel() {
  return "Level" + std::to_string(Prefs::getInt("LevelNo"));
}
