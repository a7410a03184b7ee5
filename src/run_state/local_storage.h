// SPDX-License-Identifier: MIT
#pragma once
// Typed accessors over some of the preference keys; every operation reads or writes one key.
#include <string>

class LocalStorage {
 public:
  LocalStorage() = delete;

  static void setMode(int state);
  static int getMode();

  // The setters of the level tables return the text read back from the store.
  static std::string setLevelsTime(const std::string& timevalue);
  static std::string getLevelsTime();
  static std::string setLevelsScore(const std::string& scorevalue);
  static std::string getLevelsScore();

  static void setDefaultConfig(const std::string& configvalue);
  static std::string getdefaultConfig();

  static void setMountainProb(const std::string& configvalue);
  static std::string getMountainProb();
  static void setCityProb(const std::string& configvalue);
  static std::string getCityProb();
  static void setCountryProb(const std::string& configvalue);
  static std::string getCountryProb();

  static void setStartDateTime(const std::string& dateTime);
  static std::string getStartDateTime();

  static void setD1EventLogged(int state);
  static int isDay1EvetLogged();
  static void setD7EventLogged(int state);
  static int isDay7EvetLogged();
  static void setD15EventLogged(int state);
  static int isDay15EvetLogged();
  static void setD30EventLogged(int state);
  static int isDay30EvetLogged();
};

// How analytics names the level being played: "Level" followed by "LevelNo" ("Level7").
std::string levelLabel();
