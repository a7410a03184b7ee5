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
  void describe(auto& v) {
    v("appId", appId);
    v("banner", banner);
    v("interstitial", interstitial);
    v("rewarded", rewarded);
    v("analyticsKey", analyticsKey);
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
  void describe(auto& v) {
    v("google", google);
    v("samsung", samsung);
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
  void describe(auto& v) {
    v("storePage", storePage);
    v("feedbackAddress", feedbackAddress);
    v("webMail", webMail);
    v("makerSite", makerSite);
    v("privacyPolicy", privacyPolicy);
    v("soundLibrary", soundLibrary);
    v("openInDesktop", openInDesktop);
  }
};

struct AdSimulation {
  float fill = 1.f;             // share of advert requests that get an advert
  float latencySeconds = 0.5f;  // time an advert takes to load
  void describe(auto& v) {
    v("fill", fill);
    v("latencySeconds", latencySeconds);
  }
};

struct HeadlessScreen {
  int width = 2340;
  int height = 1080;
  float dpi = 420.f;
  void describe(auto& v) {
    v("width", width);
    v("height", height);
    v("dpi", dpi);
  }
};

// The 3D view's resolution: a fixed share of the window, or 0 to let the game choose (full size
// on graphics hardware; on software OpenGL whatever holds `frameTargetMs` of drawing a frame).
struct GraphicsSettings {
  float renderScale = 0.f;
  float frameTargetMs = 13.f;
  void describe(auto& v) {
    v("renderScale", renderScale);
    v("frameTargetMs", frameTargetMs);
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
  void describe(auto& v) {
    v("buildType", buildType);
    v("ads", ads);
    v("analyticsKey", analyticsKey);
    v("links", links);
    v("remoteConfigUrl", remoteConfigUrl);
    v("adSimulation", adSimulation);
    v("headlessScreen", headlessScreen);
    v("graphics", graphics);
    v("platform", platform);
    v("version", version);
    v("productName", productName);
    v("systemLanguage", systemLanguage);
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
