// SPDX-License-Identifier: MIT
#pragma once
// The game's settings file (JSON), with every value built in. Identifiers and keys in here are
// never written to logs.
#include <filesystem>
#include <string>
#include <vector>
#include "platform/engine/display.h"
#include "platform/version.h"

namespace tr {

// One store build's advertising identifiers and the secondary analytics key.
struct AdIdentifiers {
  std::string appId;
  std::string banner;
  std::string interstitial;
  std::string rewarded;
  std::string analyticsKey;
  static void describe(auto& v) {
    v.field("appId", &AdIdentifiers::appId);
    v.field("banner", &AdIdentifiers::banner);
    v.field("interstitial", &AdIdentifiers::interstitial);
    v.field("rewarded", &AdIdentifiers::rewarded);
    v.field("analyticsKey", &AdIdentifiers::analyticsKey);
  }
};

// The identifiers of both store builds. None is built in: a build's settings file supplies
// them (assets/settings.sample.json shows the form).
struct AdBuilds {
  AdIdentifiers google;
  AdIdentifiers samsung;
  static void describe(auto& v) {
    v.field("google", &AdBuilds::google);
    v.field("samsung", &AdBuilds::samsung);
  }
};

struct LinkSettings {
  std::string storePage = "https://play.google.com/store/apps/details?id=com.threeroads.game";
  std::string feedbackAddress = "feedback@threeroads.example";
  std::string webMail = "https://mail.google.com/mail/";
  std::string makerSite = "https://threeroads.example";
  std::string privacyPolicy = "https://threeroads.example/privacy";
  std::string soundLibrary = "https://sounds.threeroads.example";
  bool openInDesktop = true;  // in a window, links open with the desktop's handler
  static void describe(auto& v) {
    v.field("storePage", &LinkSettings::storePage);
    v.field("feedbackAddress", &LinkSettings::feedbackAddress);
    v.field("webMail", &LinkSettings::webMail);
    v.field("makerSite", &LinkSettings::makerSite);
    v.field("privacyPolicy", &LinkSettings::privacyPolicy);
    v.field("soundLibrary", &LinkSettings::soundLibrary);
    v.field("openInDesktop", &LinkSettings::openInDesktop);
  }
};

// The advertising network (simulated: our own house adverts, drawn by the game) and the store
// builds' identifiers.
struct AdSettings {
  bool enabled = true;                  // off: every load fails, as on a phone without a connection
  float fill = 1.f;                     // share of loads that get an advert
  int latencyMs = 500;                  // time a load takes
  int interstitialCloseDelayMs = 2500;  // until the interstitial's close control appears
  int videoSeconds = 6;                 // the rewarded video's length
  AdIdentifiers google;
  AdIdentifiers samsung;
  AdBuilds builds() const { return {google, samsung}; }
  static void describe(auto& v) {
    v.field("enabled", &AdSettings::enabled);
    v.field("fill", &AdSettings::fill);
    v.field("latencyMs", &AdSettings::latencyMs);
    v.field("interstitialCloseDelayMs", &AdSettings::interstitialCloseDelayMs);
    v.field("videoSeconds", &AdSettings::videoSeconds);
    v.field("google", &AdSettings::google);
    v.field("samsung", &AdSettings::samsung);
  }
};

struct AnalyticsSettings {
  bool enabled = true;   // off: no event is collected, kept or sent
  std::string endpoint;  // empty: events stay in the local log
  static void describe(auto& v) {
    v.field("enabled", &AnalyticsSettings::enabled);
    v.field("endpoint", &AnalyticsSettings::endpoint);
  }
};

struct ServiceSettings {
  std::string remoteConfigUrl;  // http(s); empty: remote configuration is off
  int connectTimeoutMs = 3000;
  int readTimeoutMs = 5000;
  int maxBodyBytes = 64 * 1024;
  static void describe(auto& v) {
    v.field("remoteConfigUrl", &ServiceSettings::remoteConfigUrl);
    v.field("connectTimeoutMs", &ServiceSettings::connectTimeoutMs);
    v.field("readTimeoutMs", &ServiceSettings::readTimeoutMs);
    v.field("maxBodyBytes", &ServiceSettings::maxBodyBytes);
  }
};

struct HeadlessScreen {
  int width = 2340;
  int height = 1080;
  float dpi = 420.f;
  static void describe(auto& v) {
    v.field("width", &HeadlessScreen::width);
    v.field("height", &HeadlessScreen::height);
    v.field("dpi", &HeadlessScreen::dpi);
  }
};

// The 3D view's resolution: a fixed share of the window, or 0 to let the game choose (full size
// on graphics hardware; on software OpenGL whatever holds `frameTargetMs` of drawing a frame).
// Vertical sync, or without it the game's own frame cap (30, 60, or 0 for none). These are the
// starting values: what the player chooses on the settings screen is kept and wins over them.
struct GraphicsSettings {
  float renderScale = 0.f;
  float frameTargetMs = 13.f;
  bool vsync = true;
  int frameCap = 60;
  static void describe(auto& v) {
    v.field("renderScale", &GraphicsSettings::renderScale);
    v.field("frameTargetMs", &GraphicsSettings::frameTargetMs);
    v.field("vsync", &GraphicsSettings::vsync);
    v.field("frameCap", &GraphicsSettings::frameCap);
  }
};

struct Settings {
  std::string buildType = "google";  // store build: "google" or "samsung"
  AdSettings ads;
  AnalyticsSettings analytics;
  ServiceSettings services;
  LinkSettings links;
  HeadlessScreen headlessScreen;
  GraphicsSettings graphics;
  std::string platform = "phone";  // "phone" or "desktop"
  std::string version = gameVersion();
  std::string productName = "Three Roads";
  std::string systemLanguage;  // empty: from the locale
  static void describe(auto& v) {
    v.field("buildType", &Settings::buildType);
    v.field("ads", &Settings::ads);
    v.field("analytics", &Settings::analytics);
    v.field("services", &Settings::services);
    v.field("links", &Settings::links);
    v.field("headlessScreen", &Settings::headlessScreen);
    v.field("graphics", &Settings::graphics);
    v.field("platform", &Settings::platform);
    v.field("version", &Settings::version);
    v.field("productName", &Settings::productName);
    v.field("systemLanguage", &Settings::systemLanguage);
  }
};

struct LoadedSettings {
  Settings settings;
  std::vector<std::string> problems;  // one line each, for stderr
};

// Reads the settings file over the built-in values. A missing file at the default place is
// normal; a missing file that was asked for, a malformed file or a bad value is reported. A bad
// or mistyped value falls back to its built-in value on its own; a file that cannot be read at
// all gives the built-in settings with analytics off, as does a mistyped analytics switch: a
// fault never turns analytics, its upload or remote configuration on. Members the game does not
// know are reported in one line.
LoadedSettings loadSettings(const std::filesystem::path& path, bool required);
LoadedSettings parseSettings(std::string_view text, const std::string& origin);

// The identifier forms: an app id "...pub-<16 digits>~<10 digits>" and an ad unit
// "...pub-<16 digits>/<10 digits>", 38 characters each; an analytics key of 20 upper-case
// letters and digits.
bool isAdAppId(std::string_view id);
bool isAdUnitId(std::string_view id);
bool isAnalyticsKey(std::string_view key);

// The display the settings file asks for (full screen is the window's own).
DisplayChoices displayChoices(const GraphicsSettings& graphics);

// $XDG_CONFIG_HOME/threeroads/settings.json, or ~/.config/threeroads/settings.json.
std::filesystem::path defaultSettingsPath();

}  // namespace tr
