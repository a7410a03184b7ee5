// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool drive = false;
  std::optional<std::string> prefsPath;
  std::optional<std::string> settingsPath;
  std::string scene;           // the first scene; empty: the game's start scene
  std::optional<long> frames;  // headless without --drive: frames to run, then quit
  std::uint32_t seed = 1;
  // Straight into a level or a free ride, with the keys the menus would write.
  std::optional<int> level;               // 1 … the level table's count
  std::optional<int> freeRide;            // 1, 4 or 9
  std::optional<int> car;                 // 0 … 4
  std::optional<std::string> screenshot;  // render offscreen, write this PNG after the frames
  bool fullscreen = false;
  // A windowed run on the fixed frame time instead of the window's clock: it repeats exactly.
  bool fixedFrame = false;
  // Headless, the autopilot plays --level N, or every level (--all, the default), and reports.
  bool autopilot = false;
  bool all = false;
  bool keys = false;  // the autopilot drives with the arrow keys only, as a keyboard player
  std::optional<std::pair<int, int>> windowSize;  // --window WIDTHxHEIGHT
  bool help = false;
  bool version = false;
  // Print the analytics log (from `since`, a date "2026-12-23" or date and time) and quit.
  bool events = false;
  std::optional<std::string> since;
  std::optional<std::string> stateDir;  // the log and crash reports; default in XDG_STATE_HOME
  std::optional<std::string> replay;    // play this replay headless, say how it came out, quit
  std::optional<std::string> record;    // with --autopilot: write each run as a replay here
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// Every option with its value's name and what it does: --help and the manual page read this.
struct OptionHelp {
  std::string name, arg, help;
};
std::vector<OptionHelp> optionHelp();
std::string usage();

}  // namespace app
