#include "platform/settings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/json.h"

namespace tr {

namespace {
void validate(Settings& s, const Settings& defaults, const std::string& origin,
              std::vector<std::string>& problems) {
  auto bad = [&](const std::string& member, const std::string& why) {
    problems.push_back(origin + ": " + member + " " + why + "; the built-in value is used");
  };
  if (s.platform != "phone" && s.platform != "desktop") {
    bad("platform", "must be \"phone\" or \"desktop\"");
    s.platform = defaults.platform;
  }
  if (s.headlessScreen.width <= 0 || s.headlessScreen.height <= 0 ||
      !(s.headlessScreen.dpi > 0.f)) {
    bad("headlessScreen", "needs a positive width, height and dpi");
    s.headlessScreen = defaults.headlessScreen;
  }
  if (!(s.adSimulation.fill >= 0.f && s.adSimulation.fill <= 1.f)) {
    bad("adSimulation.fill", "must be between 0 and 1");
    s.adSimulation.fill = defaults.adSimulation.fill;
  }
  const float scale = s.graphics.renderScale;
  if (!(scale == 0.f || (scale >= 0.25f && scale <= 1.f))) {
    bad("graphics.renderScale", "must be 0 (automatic) or between 0.25 and 1");
    s.graphics.renderScale = defaults.graphics.renderScale;
  }
  if (!(s.graphics.frameTargetMs >= 4.f && s.graphics.frameTargetMs <= 100.f)) {
    bad("graphics.frameTargetMs", "must be between 4 and 100");
    s.graphics.frameTargetMs = defaults.graphics.frameTargetMs;
  }
  if (!(s.adSimulation.latencySeconds >= 0.f)) {
    bad("adSimulation.latencySeconds", "must not be negative");
    s.adSimulation.latencySeconds = defaults.adSimulation.latencySeconds;
  }
}
}  // namespace

LoadedSettings parseSettings(std::string_view text, const std::string& origin) {
  LoadedSettings out;
  Settings scratch;
  std::string error;
  if (!readJson(text, scratch, &error)) {
    out.problems.push_back(origin + ": " + error + "; the built-in settings are used");
    return out;
  }
  validate(scratch, out.settings, origin, out.problems);
  out.settings = std::move(scratch);
  return out;
}

LoadedSettings loadSettings(const std::filesystem::path& path, bool required) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LoadedSettings out;
    if (required) {
      out.problems.push_back(path.string() + ": cannot be read; the built-in settings are used");
    }
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseSettings(text.str(), path.string());
}

std::filesystem::path defaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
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
