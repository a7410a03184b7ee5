/*
 * Turns the program's arguments into an options value or a single error message. Two tables drive
 * the work: one maps names to boolean members, the other maps names to reader functions that check
 * and store the argument that follows. The parser walks the arguments once, left to right, and
 * stops at the first one it cannot accept. Rules about options that exclude or require each other
 * are applied only after that walk succeeds, so the order on the command line does not matter to
 * them.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
  // from_chars skips no leading spaces and takes no plus sign, and a value too large for T comes
  // back as an error. Comparing end with the end of the text refuses trailing characters: "12x"
  // parses as 12 but stops one character early.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
// "YYYY-MM-DD", optionally followed by " HH", " HH:MM" or " HH:MM:SS".
bool validSince(const std::string& s) {
  // A 'd' stands for any digit and every other character for itself. Only the shape is compared,
  // not the range of a month or an hour.
  static const std::string form = "dddd-dd-dd dd:dd:dd";
  if (s.size() < 10 || s.size() > form.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool digit = s[i] >= '0' && s[i] <= '9';
    if (form[i] == 'd' ? !digit : s[i] != form[i]) return false;
  }
  // A matching prefix is not enough, the text must stop after a whole field: "2026-12-23 18" has
  // 13 characters and passes, "2026-12-23 1" has 12 and does not.
  return s.size() == 10 || s.size() == 13 || s.size() == 16 || s.size() == 19;
}

// An option that stands alone and switches something on.
struct Flag {
  const char* name;
  // A pointer to member, so one loop over the table can set whichever boolean the name stands for.
  bool Options::*field;
};

const Flag kFlags[] = {
    {"--headless", &Options::headless},
    {"--drive", &Options::drive},
    {"--help", &Options::help},
    {"-h", &Options::help},
    {"--events", &Options::events},
    {"--fullscreen", &Options::fullscreen},
    {"--fixed-frame", &Options::fixedFrame},
    {"--autopilot", &Options::autopilot},
    {"--all", &Options::all},
};

// An option's value read into the options: empty when it is understood, else the message.
using ReadValue = std::string (*)(Options& o, const std::string& v);

// Each member named as Field gives a separate function with the ReadValue signature, which lets
// plain text options sit in the table beside the checked ones. Any text is accepted as it is.
template <auto Field>
std::string store(Options& o, const std::string& v) {
  o.*Field = v;
  return {};
}

std::string readSince(Options& o, const std::string& v) {
  if (!validSince(v)) {
    return "--since needs a date like 2026-12-23 or 2026-12-23 18:30, not \"" + v + "\"";
  }
  o.since = v;
  return {};
}

std::string readWindow(Options& o, const std::string& v) {
  const auto x = v.find('x');
  int w = 0, h = 0;
  // The npos test must come first, because npos + 1 wraps to 0 and would read the whole text as
  // the height. For "1280x720" x is 4, giving 1280 and 720; "1280x" leaves an empty height and
  // "1280x720x2" leaves "720x2", and both are refused.
  if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
      !parseNumber(v.substr(x + 1), h) || w < 320 || h < 240 || w > 7680 || h > 4320) {
    return "--window needs a size from 320x240 to 7680x4320, not \"" + v + "\"";
  }
  o.windowSize = std::pair{w, h};
  return {};
}

std::string readFrames(Options& o, const std::string& v) {
  long n = 0;
  if (!parseNumber(v, n) || n < 0) {
    return "--frames needs a whole number of frames, not \"" + v + "\"";
  }
  o.frames = n;
  return {};
}

std::string readSeed(Options& o, const std::string& v) {
  // Parsed straight into the option, with no local copy: from_chars leaves its target unchanged on
  // failure, so the earlier seed survives a bad value.
  if (!parseNumber(v, o.seed)) {
    return "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
  }
  return {};
}

std::string readLevel(Options& o, const std::string& v) {
  int n = 0;
  if (!parseNumber(v, n) || n < 1 || n > 30) {
    return "--level needs a level from 1 to 30, not \"" + v + "\"";
  }
  o.level = n;
  return {};
}

std::string readFreeRide(Options& o, const std::string& v) {
  int n = 0;
  if (!parseNumber(v, n) || (n != 1 && n != 4 && n != 9)) {
    return "--free-ride needs 1 (mountain), 4 (city) or 9 (country), not \"" + v + "\"";
  }
  o.freeRide = n;
  return {};
}

std::string readCar(Options& o, const std::string& v) {
  int n = 0;
  if (!parseNumber(v, n) || n < 0 || n > 4) {
    return "--car needs a car from 0 to 4, not \"" + v + "\"";
  }
  o.car = n;
  return {};
}

// An option followed by its value.
struct ValueOption {
  const char* name;
  const char* needs;  // what the message names when the value is missing
  ReadValue read;
};

// Names are matched whole, so the order of entries is free and "--seed=5" is not recognised. A
// name also present in kFlags would never be reached, since flags are looked up first.
const ValueOption kValueOptions[] = {
    {"--prefs", "a path", store<&Options::prefsPath>},
    {"--settings", "a path", store<&Options::settingsPath>},
    {"--since", "a date", readSince},
    {"--state-dir", "a path", store<&Options::stateDir>},
    {"--window", "a size, WIDTHxHEIGHT", readWindow},
    {"--screenshot", "a path", store<&Options::screenshot>},
    {"--scene", "a scene name", store<&Options::scene>},
    {"--frames", "a number of frames", readFrames},
    {"--seed", "a number", readSeed},
    {"--level", "a number", readLevel},
    {"--free-ride", "a number", readFreeRide},
    {"--car", "a number", readCar},
};

const Flag* findFlag(const std::string& a) {
  for (const Flag& f : kFlags) {
    if (a == f.name) return &f;
  }
  return nullptr;
}

const ValueOption* findValueOption(const std::string& a) {
  for (const ValueOption& v : kValueOptions) {
    if (a == v.name) return &v;
  }
  return nullptr;
}

// Options understood one by one that do not go together; the last rule broken is the one told.
std::string combinationError(const Options& o) {
  // Later rules overwrite earlier messages. With --autopilot --level 3 --free-ride 4 the autopilot
  // message is set first, then replaced by the one about --level and --free-ride.
  std::string error;
  if (o.since && !o.events) error = "--since goes with --events";
  if (o.screenshot && o.drive) error = "--screenshot and --drive cannot go together";
  if (o.all && !o.autopilot) error = "--all goes with --autopilot";
  if (o.autopilot) {
    if (o.all && o.level) error = "--autopilot takes --level N or --all, not both";
    if (o.drive || o.screenshot || o.freeRide || o.events || !o.scene.empty() || o.frames) {
      error = "--autopilot plays levels on its own; it takes only --level or --all and --car";
    }
  }
  if (o.level && o.freeRide) error = "--level and --free-ride cannot go together";
  if ((o.level || o.freeRide) && !o.scene.empty() && o.scene != "GameScene") {
    error = "--level and --free-ride open \"GameScene\"; --scene cannot name another";
  }
  return error;
}
}  // namespace

// This text is written by hand, not built from the tables, so a new option or a changed range has
// to be entered here as well.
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
         "  --prefs PATH        the preference store file (without it, --drive starts from an\n"
         "                      empty store in memory, so that a session repeats)\n"
         "  --settings PATH     the settings file\n"
         "  --events            print the analytics log as a table with counts, then quit\n"
         "  --since DATE        with --events: from this date (2026-12-23) or date and time\n"
         "  --state-dir PATH    where the analytics log and crash reports go\n"
         "  --help              this text\n";
}
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (const Flag* flag = findFlag(a)) {
      r.options.*flag->field = true;
      continue;
    }
    const ValueOption* option = findValueOption(a);
    if (!option) {
      r.error = "unknown argument \"" + a + "\"";
      return r;
    }
    // A following argument that starts with two dashes counts as the next option, so "--prefs
    // --drive" reports a missing path. A single dash passes: "--frames -5" reaches readFrames,
    // which refuses it with its own message.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      r.error = a + " needs " + option->needs;
      return r;
    }
    // The increment consumes the value so the loop does not see it as an option. A repeated option
    // is read again and the later value replaces the earlier one. On an error the options read so
    // far stay in the result, so check error before using them.
    r.error = option->read(r.options, args[++i]);
    if (!r.error.empty()) return r;
  }
  r.error = combinationError(r.options);
  return r;
}

}  // namespace app
