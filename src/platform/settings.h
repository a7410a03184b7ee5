#pragma once
// The game's settings file (JSON), with every value built in. Identifiers and keys in here are
// never written to logs.
#include <filesystem>
#include <string>
#include <vector>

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

struct AdBuilds {
  AdIdentifiers google{"tr-app-pub-7300000000000001~0000000001",
                       "tr-app-pub-7300000000000001/1000000001",
                       "tr-app-pub-7300000000000001/1000000002",
                       "tr-app-pub-7300000000000001/1000000003", "TRGOOGLEKEY000000001"};
  AdIdentifiers samsung{"tr-app-pub-7300000000000001~0000000001",
                        "tr-app-pub-7300000000000001/2000000001",
                        "tr-app-pub-7300000000000001/2000000002",
                        "tr-app-pub-7300000000000001/2000000003", "TRSAMSUNGKEY00000002"};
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
  bool openInDesktop = false;  // hand links to the desktop's opener when running in a window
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

struct AdSimulation {
  float fill = 1.f;             // share of advert requests that get an advert
  float latencySeconds = 0.5f;  // time an advert takes to load
  static void describe(auto& v) {
    v.field("fill", &AdSimulation::fill);
    v.field("latencySeconds", &AdSimulation::latencySeconds);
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
struct GraphicsSettings {
  float renderScale = 0.f;
  float frameTargetMs = 13.f;
  static void describe(auto& v) {
    v.field("renderScale", &GraphicsSettings::renderScale);
    v.field("frameTargetMs", &GraphicsSettings::frameTargetMs);
  }
};

struct Settings {
  std::string buildType = "google";  // store build: "google" or "samsung"
  AdBuilds ads;
  std::string analyticsKey;  // primary analytics service key; empty: local log only
  LinkSettings links;
  std::string remoteConfigUrl;  // empty: remote configuration is off
  AdSimulation adSimulation;
  HeadlessScreen headlessScreen;
  GraphicsSettings graphics;
  std::string platform = "phone";  // "phone" or "desktop"
  std::string version = "1.0";
  std::string productName = "Three Roads";
  std::string systemLanguage;  // empty: from the locale
  static void describe(auto& v) {
    v.field("buildType", &Settings::buildType);
    v.field("ads", &Settings::ads);
    v.field("analyticsKey", &Settings::analyticsKey);
    v.field("links", &Settings::links);
    v.field("remoteConfigUrl", &Settings::remoteConfigUrl);
    v.field("adSimulation", &Settings::adSimulation);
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
// normal; a missing file that was asked for, a malformed file or a bad value is reported and the
// built-in value is kept.
LoadedSettings loadSettings(const std::filesystem::path& path, bool required);
LoadedSettings parseSettings(std::string_view text, const std::string& origin);

// $XDG_CONFIG_HOME/threeroads/settings.json, or ~/.config/threeroads/settings.json.
std::filesystem::path defaultSettingsPath();

}  // namespace tr
