// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <charconv>

#include "run_state/level_rules.h"

namespace app {

namespace {
// Succeeds only when the whole text is one number of type T. `from_chars` skips no spaces and
// stops at the first character it cannot use, so "12x" leaves `end` short of the end and is
// refused. In that case `out` has already become 12, so a caller must not use it after false.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
// "YYYY-MM-DD", optionally followed by " HH", " HH:MM" or " HH:MM:SS".
bool validSince(const std::string& s) {
  static const std::string form = "dddd-dd-dd dd:dd:dd";
  // The upper bound also keeps `form[i]` inside the pattern in the loop below.
  if (s.size() < 10 || s.size() > form.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool digit = s[i] >= '0' && s[i] <= '9';
    // A 'd' in the pattern stands for one digit; every other position must hold the pattern's own
    // character. A shorter text is compared with the start of the pattern only.
    if (form[i] == 'd' ? !digit : s[i] != form[i]) return false;
  }
  // Accepts only texts that end after a whole group. "2026-12-23 1" fits the pattern as far as it
  // goes, but its 12 characters stop inside the hour.
  return s.size() == 10 || s.size() == 13 || s.size() == 16 || s.size() == 19;
}

// An option that stands alone and switches something on.
struct Flag {
  const char* name;
  // A pointer to member, so that the parser can set the right switch without a case for each name.
  // Two names may share a field, as --help and -h do.
  bool Options::*field;
  const char* help;  // one line of --help and of the manual page; empty: an alias, not listed
};

// The parser and the help text both read this table, and its order is the order of the flags in
// the help.
const Flag kFlags[] = {
    {"--headless", &Options::headless, "run without a window"},
    {"--drive", &Options::drive, "read drive-protocol commands (JSON lines) on standard input"},
    {"--fullscreen", &Options::fullscreen, "fill the screen"},
    {"--fixed-frame", &Options::fixedFrame,
     "with a window, 1/60 s a frame instead of its clock (runs repeat)"},
    {"--autopilot", &Options::autopilot,
     "drive --level N (or --all levels) headless with the autopilot; one JSON line a level; "
     "exit 1 if a level played is not completed"},
    {"--all", &Options::all, "with --autopilot: every level"},
    {"--keys", &Options::keys,
     "with --autopilot: drive with the arrow keys only, deciding every 0.1 s and acting 0.25 s "
     "late, as a keyboard player"},
    {"--events", &Options::events, "print the analytics log as a table with counts, then quit"},
    {"--version", &Options::version, "print the game's version, then quit"},
    {"--help", &Options::help, "this text"},
    {"-h", &Options::help, ""},
};

// An option's value read into the options: empty when it is understood, else the message.
using ReadValue = std::string (*)(Options& o, const std::string& v);

// The member is a template argument, so each instance is a plain function that fits `ReadValue`.
// It serves both `std::string` and `std::optional<std::string>` fields, as both take a string by
// assignment.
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
  // The order of the tests matters: the `substr` calls run only once an 'x' has been found.
  // "1280x" gives an empty height and "1280x720x2" the height "720x2"; `parseNumber` refuses both.
  if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
      !parseNumber(v.substr(x + 1), h) || w < 320 || h < 240 || w > 7680 || h > 4320) {
    return "--window needs a size from 320x240 to 7680x4320, not \"" + v + "\"";
  }
  o.windowSize = std::pair{w, h};
  return {};
}

std::string readFrames(Options& o, const std::string& v) {
  long n = 0;
  // Zero is accepted, and it is stored as a present value, which is not the same as leaving
  // --frames out.
  if (!parseNumber(v, n) || n < 0) {
    return "--frames needs a whole number of frames, not \"" + v + "\"";
  }
  o.frames = n;
  return {};
}

std::string readSeed(Options& o, const std::string& v) {
  // The unsigned 32-bit type of `seed` does the range check: 4294967296 does not fit, and a minus
  // sign is not read for an unsigned type.
  if (!parseNumber(v, o.seed)) {
    return "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
  }
  return {};
}

std::string readLevel(Options& o, const std::string& v) {
  int n = 0;
  // The limit comes from the level table, so both the check and the message follow a change in the
  // number of levels.
  const int last = levelTable().count();
  if (!parseNumber(v, n) || n < 1 || n > last) {
    return "--level needs a level from 1 to " + std::to_string(last) + ", not \"" + v + "\"";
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

// An option followed by its value, as "--opt value" or "--opt=value".
struct ValueOption {
  const char* name;
  const char* arg;    // the value's name in --help
  const char* needs;  // what the message names when the value is missing
  ReadValue read;
  const char* help;
};

const ValueOption kValueOptions[] = {
    {"--frames", "N", "a number of frames", readFrames,
     "run N frames (1/60 s each when headless), then quit"},
    {"--scene", "NAME", "a scene name", store<&Options::scene>, "open this scene first"},
    {"--seed", "N", "a number", readSeed, "seed of the game's random numbers (default 1)"},
    {"--level", "N", "a number", readLevel, "play level N (1 to the last level) in \"GameScene\""},
    {"--free-ride", "N", "a number", readFreeRide,
     "drive free ride N (1 mountain, 4 city, 9 country)"},
    {"--car", "N", "a number", readCar, "with car N of the garage (0 to 4)"},
    {"--screenshot", "PATH", "a path", store<&Options::screenshot>,
     "render --frames frames (default 60) and write a PNG"},
    {"--window", "WxH", "a size, WIDTHxHEIGHT", readWindow, "the window's size (default 1280x720)"},
    {"--prefs", "PATH", "a path", store<&Options::prefsPath>,
     "the preference store file (without it, --drive starts from an empty store in memory, so "
     "that a session repeats)"},
    {"--settings", "PATH", "a path", store<&Options::settingsPath>, "the settings file"},
    {"--since", "DATE", "a date", readSince,
     "with --events: from this date (2026-12-23) or date and time"},
    {"--state-dir", "PATH", "a path", store<&Options::stateDir>,
     "where the analytics log and crash reports go"},
    {"--replay", "FILE", "a path", store<&Options::replay>,
     "play a replay headless and print how it came out as one JSON line; exit 1 when the run "
     "differs from the file's, 2 when the file is refused"},
    {"--record", "DIR", "a path", store<&Options::record>,
     "with --autopilot: write each level's run as a replay in DIR (level-NN.trr)"},
};

// Breaks `text` into lines of at most `width` characters, at spaces.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
  // Starts with one empty line, so `lines.back()` is valid from the start and an empty text still
  // gives one line.
  std::vector<std::string> lines(1);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The 1 counts the joining space: at width 72, a line of 66 takes a word of 5 but not one of
    // 6. A word longer than the width gets a line to itself, uncut.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
      lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
    at = end + 1;
  }
  return lines;
}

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
  std::string error;
  if (o.since && !o.events) error = "--since goes with --events";
  if (o.screenshot && o.drive) error = "--screenshot and --drive cannot go together";
  if (o.all && !o.autopilot) error = "--all goes with --autopilot";
  if (o.keys && !o.autopilot) error = "--keys goes with --autopilot";
  if (o.autopilot) {
    if (o.all && o.level) error = "--autopilot takes --level N or --all, not both";
    // `frames` is an optional, so this asks whether --frames was given; --frames 0 counts too.
    // With --autopilot --all --level 3 --drive, this message replaces the one set just above.
    if (o.drive || o.screenshot || o.freeRide || o.events || !o.scene.empty() || o.frames) {
      error =
          "--autopilot plays levels on its own; it takes only --level or --all, --car, --keys and "
          "--record";
    }
  }
  if (o.record && !o.autopilot) error = "--record goes with --autopilot";
  if (o.replay && (o.autopilot || o.drive || o.level || o.freeRide || o.screenshot || o.events ||
                   !o.scene.empty() || o.frames)) {
    error = "--replay plays the file on its own; it takes no level, scene or session options";
  }
  if (o.level && o.freeRide) error = "--level and --free-ride cannot go together";
  // Naming "GameScene" outright is allowed, since a level or free ride opens that scene anyway.
  if ((o.level || o.freeRide) && !o.scene.empty() && o.scene != "GameScene") {
    error = "--level and --free-ride open \"GameScene\"; --scene cannot name another";
  }
  return error;
}
}  // namespace

std::vector<OptionHelp> optionHelp() {
  std::vector<OptionHelp> out;
  for (const ValueOption& v : kValueOptions) out.push_back({v.name, v.arg, v.help});
  for (const Flag& f : kFlags) {
    if (*f.help) out.push_back({f.name, "", f.help});
  }
  return out;
}

std::string usage() {
  std::string out = "usage: threeroads [options]\n";
  for (const OptionHelp& o : optionHelp()) {
    std::string head = "  " + o.name + (o.arg.empty() ? "" : " " + o.arg);
    // Pads the option to column 22, where the help begins. "  --seed N" grows from 10 characters
    // to 22, while a head of 25 would become 27 and still be set off by two spaces.
    head.resize(std::max<std::size_t>(head.size() + 2, 22), ' ');
    const std::vector<std::string> lines = wrap(o.help, 72);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out += (i == 0 ? head : std::string(22, ' ')) + lines[i] + "\n";
    }
  }
  out += "  (an option's value may also follow an equals sign: --level=4)\n";
  return out;
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Compares the whole argument, so "--drive=1" is not found here and falls through to the value
    // options.
    if (const Flag* flag = findFlag(a)) {
      r.options.*flag->field = true;
      continue;
    }
    // "--opt=value" reads as "--opt value"; a flag takes no value.
    const std::size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    // Only the first equals sign splits, so "--prefs=a=b" has the value "a=b". An argument that
    // does not begin with "--" is kept whole.
    const std::string name = equals == std::string::npos ? a : a.substr(0, equals);
    const ValueOption* option = findValueOption(name);
    if (!option) {
      // Looking the bare name up among the flags tells "--drive=1", a known flag given a value,
      // from a name that is in neither table.
      r.error = findFlag(name) ? name + " takes no value" : "unknown argument \"" + a + "\"";
      return r;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    } else if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      // A following argument that starts with "--" counts as the next option, not as this one's
      // value. Such a value must use the equals form. A single dash, as in "-5", is passed on to
      // the option's reader.
      r.error = a + " needs " + option->needs;
      return r;
    } else {
      value = args[++i];
    }
    // Catches both "--scene=" and an empty argument after "--scene", so the readers are not called
    // with an empty value.
    if (value.empty()) {
      r.error = name + " needs " + option->needs;
      return r;
    }
    r.error = option->read(r.options, value);
    // Stops at the first bad value, with the options before it already stored. When an option is
    // repeated, the later value replaces the earlier one.
    if (!r.error.empty()) return r;
  }
  // Runs after the last argument, because options that depend on each other may come in either
  // order.
  r.error = combinationError(r.options);
  return r;
}

}  // namespace app
