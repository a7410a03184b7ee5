// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/display.h"
#include "platform/version.h"

namespace tr {

// Phone is the default: the game is made for phones (back key, adverts, revive).
enum class PlatformProfile { Phone, Desktop };

struct ScreenInfo {
  int width = 2340;
  int height = 1080;
  float dpi = 420.f;
};

struct AppInfo {
  PlatformProfile profile = PlatformProfile::Phone;
  std::string version = gameVersion();
  std::string productName = "Three Roads";
  std::string systemLanguage;  // empty: taken from the environment's locale
  std::string deviceModel = "Linux desktop";
  std::string operatingSystem;  // empty: read from the running system
  bool internetReachable = true;
  // Where the game's links go: the feedback recipient, the store page, the web mail inbox.
  std::string feedbackAddress;
  std::string storePage;
  std::string webMail;
  // The credits screen's links: the maker's site, the privacy policy, the sound library.
  std::string makerSite;
  std::string privacyPolicy;
  std::string soundLibrary;
};

class Application {
 public:
  explicit Application(AppInfo info);

  PlatformProfile profile() const { return info_.profile; }
  bool isPhone() const { return info_.profile == PlatformProfile::Phone; }
  // The platform kind as a text: "Android" on the phone profile, "Linux" on the desktop one.
  std::string platformName() const;
  const std::string& version() const { return info_.version; }
  const std::string& productName() const { return info_.productName; }
  // The system language as its English name, "English", "German", ...
  const std::string& systemLanguage() const { return info_.systemLanguage; }
  const std::string& deviceModel() const { return info_.deviceModel; }
  const std::string& operatingSystem() const { return info_.operatingSystem; }
  bool internetReachable() const { return info_.internetReachable; }
  const std::string& feedbackAddress() const { return info_.feedbackAddress; }
  const std::string& storePage() const { return info_.storePage; }
  const std::string& webMail() const { return info_.webMail; }
  const std::string& makerSite() const { return info_.makerSite; }
  const std::string& privacyPolicy() const { return info_.privacyPolicy; }
  const std::string& soundLibrary() const { return info_.soundLibrary; }
  // Frames a second the window loop aims at; a screen that only turns a car asks for fewer.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
  void setInternetReachable(bool reachable) { info_.internetReachable = reachable; }
  // Full screen, the frame rate and the render scale the player chose.
  Display& display() { return display_; }
  const Display& display() const { return display_; }

  // Every link the game opens is recorded; the opener (set by the app) may hand it on.
  void openURL(const std::string& url);
  const std::vector<std::string>& openedLinks() const { return opened_; }
  void setLinkOpener(std::function<void(const std::string&)> opener) {
    opener_ = std::move(opener);
  }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  bool paused() const { return paused_; }

  // Notices for the player (a replaced preference file, say) that the menus show as toasts.
  void addNotice(std::string text) { notices_.push_back(std::move(text)); }
  const std::vector<std::string>& notices() const { return notices_; }

 private:
  friend class Engine;
  AppInfo info_;
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> opener_;
  std::vector<std::string> notices_;
  Display display_;
  int targetFrameRate_ = 60;
  bool quitRequested_ = false;
  bool paused_ = false;
};

// Maps a locale such as "de_DE.UTF-8" to the language's English name; "English" when unknown.
std::string languageNameFromLocale(const std::string& locale);

}  // namespace tr
