#include "app/command_line.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
// "YYYY-MM-DD", optionally followed by " HH", " HH:MM" or " HH:MM:SS".
bool validSince(const std::string& s) {
  static const std::string form = "dddd-dd-dd dd:dd:dd";
  if (s.size() < 10 || s.size() > form.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool digit = s[i] >= '0' && s[i] <= '9';
    if (form[i] == 'd' ? !digit : s[i] != form[i]) return false;
  }
  return s.size() == 10 || s.size() == 13 || s.size() == 16 || s.size() == 19;
}
}  // namespace

std::string usage() {
  return "usage: threeroads [options]\n"
         "  --headless          run without a window\n"
         "  --drive             read drive-protocol commands (JSON lines) on standard input\n"
         "  --frames N          run N frames (1/60 s each when headless), then quit\n"
         "  --scene NAME        open this scene first\n"
         "  --seed N            seed of the game's random numbers (default 1)\n"
         "  --level N           play level N (1 to 30) in \"GameScene\"\n"
         "  --free-ride N       drive free ride N (1 mountain, 4 city, 9 country)\n"
         "  --car N             with car N of the garage (0 to 4)\n"
         "  --screenshot PATH   render --frames frames (default 60) and write a PNG\n"
         "  --fullscreen        fill the screen\n"
         "  --fixed-frame       with a window, 1/60 s a frame instead of its clock (runs repeat)\n"
         "  --autopilot         drive --level N (or --all levels) headless with the autopilot;\n"
         "                      one JSON line a level; exit 1 if a level played is not completed\n"
         "  --all               with --autopilot: every level\n"
         "  --window WxH        the window's size (default 1280x720)\n"
         "  --prefs PATH        the preference store file\n"
         "  --settings PATH     the settings file\n"
         "  --events            print the analytics log as a table with counts, then quit\n"
         "  --since DATE        with --events: from this date (2026-12-23) or date and time\n"
         "  --state-dir PATH    where the analytics log and crash reports go\n"
         "  --help              this text\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = a + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--drive") {
      o.drive = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--prefs") {
      auto v = value("a path");
      if (!v) return r;
      o.prefsPath = *v;
    } else if (a == "--settings") {
      auto v = value("a path");
      if (!v) return r;
      o.settingsPath = *v;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--since") {
      auto v = value("a date");
      if (!v) return r;
      if (!validSince(*v)) {
        r.error = "--since needs a date like 2026-12-23 or 2026-12-23 18:30, not \"" + *v + "\"";
        return r;
      }
      o.since = *v;
    } else if (a == "--state-dir") {
      auto v = value("a path");
      if (!v) return r;
      o.stateDir = *v;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--fixed-frame") {
      o.fixedFrame = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--window") {
      auto v = value("a size, WIDTHxHEIGHT");
      if (!v) return r;
      const auto x = v->find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parseNumber(v->substr(0, x), w) ||
          !parseNumber(v->substr(x + 1), h) || w < 320 || h < 240 || w > 7680 || h > 4320) {
        r.error = "--window needs a size from 320x240 to 7680x4320, not \"" + *v + "\"";
        return r;
      }
      o.windowSize = std::pair{w, h};
    } else if (a == "--screenshot") {
      auto v = value("a path");
      if (!v) return r;
      o.screenshot = *v;
    } else if (a == "--scene") {
      auto v = value("a scene name");
      if (!v) return r;
      o.scene = *v;
    } else if (a == "--frames") {
      auto v = value("a number of frames");
      if (!v) return r;
      long n = 0;
      if (!parseNumber(*v, n) || n < 0) {
        r.error = "--frames needs a whole number of frames, not \"" + *v + "\"";
        return r;
      }
      o.frames = n;
    } else if (a == "--seed") {
      auto v = value("a number");
      if (!v) return r;
      if (!parseNumber(*v, o.seed)) {
        r.error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        return r;
      }
    } else if (a == "--level" || a == "--free-ride" || a == "--car") {
      auto v = value("a number");
      if (!v) return r;
      int n = 0;
      const bool number = parseNumber(*v, n);
      if (a == "--level") {
        if (!number || n < 1 || n > 30) {
          r.error = "--level needs a level from 1 to 30, not \"" + *v + "\"";
          return r;
        }
        o.level = n;
      } else if (a == "--free-ride") {
        if (!number || (n != 1 && n != 4 && n != 9)) {
          r.error = "--free-ride needs 1 (mountain), 4 (city) or 9 (country), not \"" + *v + "\"";
          return r;
        }
        o.freeRide = n;
      } else {
        if (!number || n < 0 || n > 4) {
          r.error = "--car needs a car from 0 to 4, not \"" + *v + "\"";
          return r;
        }
        o.car = n;
      }
    } else {
      r.error = "unknown argument \"" + a + "\"";
      return r;
    }
  }
  if (o.since && !o.events) r.error = "--since goes with --events";
  if (o.screenshot && o.drive) r.error = "--screenshot and --drive cannot go together";
  if (o.all && !o.autopilot) r.error = "--all goes with --autopilot";
  if (o.autopilot) {
    if (o.all && o.level) r.error = "--autopilot takes --level N or --all, not both";
    if (o.drive || o.screenshot || o.freeRide || o.events || !o.scene.empty() || o.frames) {
      r.error = "--autopilot plays levels on its own; it takes only --level or --all and --car";
    }
  }
  if (o.level && o.freeRide) r.error = "--level and --free-ride cannot go together";
  if ((o.level || o.freeRide) && !o.scene.empty() && o.scene != "GameScene") {
    r.error = "--level and --free-ride open \"GameScene\"; --scene cannot name another";
  }
  return r;
}

}  // namespace app
