// SPDX-License-Identifier: MIT
#include "platform/settings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"

namespace tr {

namespace {

// Turns a settings file into a complete Settings value and a list of problems, so that a fault
// costs a value and not the run. loadSettings reads the file, parseSettings lays its members over
// the built-in values and settles type faults, and validate then checks the result against an
// untouched set of defaults. A file that cannot be read or parsed leaves through unreadable
// instead. The identifier checks test only the form, and validate uses them to clear a malformed
// identifier.
bool digits(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "<prefix>pub-<16 digits><separator><10 digits>", 38 characters in all.
bool isAdIdentifier(std::string_view id, char separator) {
  if (id.size() != 38) return false;
  const std::size_t pub = id.find("pub-");
  // With 38 characters in all, this holds only if "pub-" starts at index 7, which puts the
  // separator at 27 and the last digits at 28 to 37. It also keeps the indexing below inside the
  // string. What the 7 leading characters are is not checked.
  if (pub == std::string_view::npos || pub + 4 + 16 + 1 + 10 != id.size()) return false;
  return digits(id.substr(pub + 4, 16), 16) && id[pub + 20] == separator &&
         digits(id.substr(pub + 21), 10);
}

}  // namespace

bool isAdAppId(std::string_view id) {
  return isAdIdentifier(id, '~');
}
bool isAdUnitId(std::string_view id) {
  return isAdIdentifier(id, '/');
}
bool isAnalyticsKey(std::string_view key) {
  if (key.size() != 20) return false;
  for (char c : key) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

namespace {
// Repairs s in place and adds a line for each problem. defaults must be a separate object that
// still holds the built-in values.
void validate(Settings& s, const Settings& defaults, const std::string& origin,
              std::vector<std::string>& problems) {
  auto bad = [&](const std::string& member, const std::string& why) {
    problems.push_back(origin + ": " + member + " " + why + "; the built-in value is used");
  };
  if (s.platform != "phone" && s.platform != "desktop") {
    bad("platform", "must be \"phone\" or \"desktop\"");
    s.platform = defaults.platform;
  }
  // The negated comparison also refuses a NaN dpi, which "dpi <= 0" would let through; the float
  // checks below use the same form. The three values are replaced together, so a given width is
  // never paired with a built-in height.
  if (s.headlessScreen.width <= 0 || s.headlessScreen.height <= 0 ||
      !(s.headlessScreen.dpi > 0.f)) {
    bad("headlessScreen", "needs a positive width, height and dpi");
    s.headlessScreen = defaults.headlessScreen;
  }
  if (!(s.ads.fill >= 0.f && s.ads.fill <= 1.f)) {
    bad("ads.fill", "must be between 0 and 1");
    s.ads.fill = defaults.ads.fill;
  }
  // Both bounds are allowed. A value outside them is replaced, not clamped: a latency of 70000
  // becomes the built-in 500, not 60000.
  auto range = [&](int& value, int lo, int hi, int fallback, const char* member) {
    if (value >= lo && value <= hi) return;
    bad(member, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    value = fallback;
  };
  range(s.ads.latencyMs, 0, 60000, defaults.ads.latencyMs, "ads.latencyMs");
  range(s.ads.interstitialCloseDelayMs, 0, 30000, defaults.ads.interstitialCloseDelayMs,
        "ads.interstitialCloseDelayMs");
  range(s.ads.videoSeconds, 1, 120, defaults.ads.videoSeconds, "ads.videoSeconds");
  range(s.services.connectTimeoutMs, 100, 60000, defaults.services.connectTimeoutMs,
        "services.connectTimeoutMs");
  range(s.services.readTimeoutMs, 100, 60000, defaults.services.readTimeoutMs,
        "services.readTimeoutMs");
  range(s.services.maxBodyBytes, 1024, 16 * 1024 * 1024, defaults.services.maxBodyBytes,
        "services.maxBodyBytes");
  // The pointers lead into s itself, so clearing an identifier in the loop changes the settings
  // being returned.
  for (auto [name, set] :
       {std::pair{"ads.google", &s.ads.google}, std::pair{"ads.samsung", &s.ads.samsung}}) {
    const std::string member = name;
    auto check = [&](std::string& id, const char* field, bool (*ok)(std::string_view),
                     const char* form) {
      // Empty means unset and passes without a report.
      if (id.empty() || ok(id)) return;
      // The identifier itself is not repeated: identifiers never reach the logs.
      problems.push_back(origin + ": " + member + "." + field + " is not " + form +
                         "; it is left unset");
      id.clear();
    };
    check(set->appId, "appId", isAdAppId, "an advert app id");
    check(set->banner, "banner", isAdUnitId, "an advert unit id");
    check(set->interstitial, "interstitial", isAdUnitId, "an advert unit id");
    check(set->rewarded, "rewarded", isAdUnitId, "an advert unit id");
    check(set->analyticsKey, "analyticsKey", isAnalyticsKey, "a 20-character analytics key");
  }
  if (const std::string& url = s.services.remoteConfigUrl;
      !url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    problems.push_back(origin +
                       ": services.remoteConfigUrl must be an http:// or https:// address; "
                       "remote configuration stays off");
    s.services.remoteConfigUrl.clear();
  }
  if (const std::string& url = s.analytics.endpoint;
      !url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    problems.push_back(origin +
                       ": analytics.endpoint must be an http:// or https:// address; events "
                       "stay in the local log");
    s.analytics.endpoint.clear();
  }
  const float scale = s.graphics.renderScale;
  // 0 is let through on its own because it stands for the automatic choice; values between 0 and
  // 0.25 are refused.
  if (!(scale == 0.f || (scale >= 0.25f && scale <= 1.f))) {
    bad("graphics.renderScale", "must be 0 (automatic) or between 0.25 and 1");
    s.graphics.renderScale = defaults.graphics.renderScale;
  }
  if (!(s.graphics.frameTargetMs >= 4.f && s.graphics.frameTargetMs <= 100.f)) {
    bad("graphics.frameTargetMs", "must be between 4 and 100");
    s.graphics.frameTargetMs = defaults.graphics.frameTargetMs;
  }
  if (const int cap = s.graphics.frameCap; cap != 0 && cap != 30 && cap != 60) {
    bad("graphics.frameCap", "must be 30, 60 or 0 (none)");
    s.graphics.frameCap = defaults.graphics.frameCap;
  }
}
}  // namespace

namespace {

// A file that cannot be read at all may be the one that switched analytics off: the run keeps it
// off (sending nothing, fetching nothing), whatever the built-in value is.
LoadedSettings unreadable(const std::string& problem) {
  LoadedSettings out;
  out.settings.analytics.enabled = false;
  out.problems.push_back(problem + "; the built-in settings are used, with analytics off");
  return out;
}

std::string listed(const std::vector<std::string>& names) {
  constexpr std::size_t kNamed = 8;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) {
    // The names come from the file, so they pass through printable before they reach a message.
    // Eleven names give the first eight and "and 3 more".
    out += (i ? ", " : "") + log::printable(names[i]);
  }
  if (names.size() > kNamed) out += " and " + std::to_string(names.size() - kNamed) + " more";
  return out;
}

}  // namespace

DisplayChoices displayChoices(const GraphicsSettings& g) {
  DisplayChoices c;
  // Vertical sync wins over any cap. The last case takes every cap other than 30 and 0, which
  // after validate can only be 60.
  c.frameRate = g.vsync            ? FrameRate::Vsync
                : g.frameCap == 30 ? FrameRate::Fps30
                : g.frameCap == 0  ? FrameRate::Uncapped
                                   : FrameRate::Fps60;
  // A whole percentage: 0.25 becomes 25, and 0 stays 0. Rounding matters because a plain cast
  // would lose one when the product falls just below a whole number.
  c.renderScale = static_cast<int>(std::lround(g.renderScale * 100.f));
  return c;
}

LoadedSettings parseSettings(std::string_view text, const std::string& origin) {
  LoadedSettings out;
  // The file is read into scratch, while out.settings keeps the built-in values for validate to
  // fall back on. If reading fails, scratch is dropped with whatever it holds.
  Settings scratch;
  std::vector<std::string> faults, unknown;
  std::string error;
  if (!readJsonMembers(text, scratch, faults, unknown, &error)) {
    return unreadable(origin + ": " + error);
  }
  // Each mistyped member falls back on its own: a typo in one section changes no other.
  for (const std::string& fault : faults) {
    // A fault in the whole analytics section counts like one in the switch, since the switch may
    // have been inside it. A mistyped analytics.endpoint takes the other branch and leaves the
    // switch as read.
    if (fault.rfind("analytics:", 0) == 0 || fault.rfind("analytics.enabled:", 0) == 0) {
      // The switch was meant to say something: what it may have meant is "off".
      scratch.analytics.enabled = false;
      out.problems.push_back(origin + ": " + fault + "; analytics stays off");
    } else {
      out.problems.push_back(origin + ": " + fault + "; the built-in value is used");
    }
  }
  if (!unknown.empty()) {
    out.problems.push_back(origin + ": " + (unknown.size() == 1 ? "a setting" : "settings") +
                           " the game does not know " + (unknown.size() == 1 ? "is" : "are") +
                           " ignored: " + listed(unknown));
  }
  // Has to run before the move below, which overwrites the defaults it compares with.
  validate(scratch, out.settings, origin, out.problems);
  out.settings = std::move(scratch);
  return out;
}

LoadedSettings loadSettings(const std::filesystem::path& path, bool required) {
  std::error_code ec;
  // When the file was asked for, this test is skipped, so a missing file goes on to readDataFile
  // and is reported as unreadable.
  if (!required && !std::filesystem::exists(path, ec)) return {};  // no file at the default place
  std::string error;
  auto text = readDataFile(path, kMaxSettingsBytes, &error);
  if (!text) return unreadable(error);
  return parseSettings(*text, path.string());
}

std::filesystem::path defaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // An empty variable counts as unset; used as the base, it would give a path relative to the
  // current directory. That directory is the base only when HOME is unset or empty too.
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::current_path();
  }
  return base / "threeroads" / "settings.json";
}

}  // namespace tr
