// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/command_line.h"

// Feeds argument lists straight to app::parseCommandLine and checks the returned error text and
// options, where an empty error means the list was accepted. Several separate lists are needed
// because some options exclude each other: --autopilot, for example, is refused together with
// --drive or --free-ride.
TEST(CommandLine, UnderstandsEveryOption) {
  auto r =
      app::parseCommandLine({"--headless", "--drive", "--prefs", "/tmp/p.sqlite", "--settings",
                             "s.json", "--scene", "DemoScene", "--frames", "30", "--seed", "99"});
  // ASSERT ends the test here on a refused list, since the option checks below would then only add
  // noise.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.drive);
  EXPECT_EQ(r.options.prefsPath, "/tmp/p.sqlite");
  EXPECT_EQ(r.options.settingsPath, "s.json");
  EXPECT_EQ(r.options.scene, "DemoScene");
  EXPECT_EQ(r.options.frames, 30);
  EXPECT_EQ(r.options.seed, 99u);
  // No argument is required, so an empty list parses without an error.
  EXPECT_EQ(app::parseCommandLine({}).error, "");
  auto ride = app::parseCommandLine({"--free-ride", "9", "--car", "4"});
  EXPECT_EQ(ride.error, "");
  EXPECT_EQ(ride.options.freeRide, 9);
  EXPECT_EQ(ride.options.car, 4);
  auto events = app::parseCommandLine(
      {"--events", "--since", "2026-12-23 18:30", "--state-dir", "/tmp/state"});
  EXPECT_EQ(events.error, "");
  EXPECT_TRUE(events.options.events);
  EXPECT_EQ(events.options.since, "2026-12-23 18:30");
  EXPECT_EQ(events.options.stateDir, "/tmp/state");
  auto pilot = app::parseCommandLine({"--autopilot", "--all", "--car", "2"});
  EXPECT_EQ(pilot.error, "");
  EXPECT_TRUE(pilot.options.autopilot);
  EXPECT_TRUE(pilot.options.all);
  EXPECT_FALSE(pilot.options.keys);
  EXPECT_TRUE(app::parseCommandLine({"--autopilot", "--keys", "--level", "2"}).options.keys);
  EXPECT_EQ(app::parseCommandLine({"--autopilot", "--level", "7"}).options.level, 7);
  EXPECT_TRUE(app::parseCommandLine({"--fixed-frame", "--level", "3"}).options.fixedFrame);
  EXPECT_TRUE(app::parseCommandLine({"--version"}).options.version);
}

TEST(CommandLine, AValueMayFollowAnEqualsSign) {
  auto r = app::parseCommandLine(
      {"--level=4", "--car=2", "--window=800x600", "--prefs=/tmp/a=b.sqlite", "--seed", "7"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.level, 4);
  EXPECT_EQ(r.options.car, 2);
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(r.options.windowSize, (std::pair{800, 600}));
  EXPECT_EQ(r.options.prefsPath, "/tmp/a=b.sqlite") << "only the first equals sign splits";
  EXPECT_EQ(r.options.seed, 7u);
}

TEST(CommandLine, HelpListsEveryOptionOfTheTableOnce) {
  const std::string text = app::usage();
  for (const app::OptionHelp& o : app::optionHelp()) {
    // For an option with the argument N this gives "  --level N", and for one without just "
    // --version". The searches add a space, so a name does not match a longer one that starts the
    // same way.
    const std::string head = "  " + o.name + (o.arg.empty() ? "" : " " + o.arg);
    EXPECT_NE(text.find(head + " "), std::string::npos) << o.name;
    // The second search starts one character after the first hit. If there was no hit, npos + 1
    // wraps to 0 and the search fails again, so a missing option is reported only by the check
    // above.
    EXPECT_EQ(text.find(head + " ", text.find(head + " ") + 1), std::string::npos) << o.name;
    EXPECT_FALSE(o.help.empty()) << o.name;
  }
  // These fixed names still fail the test if the table comes back empty, when the loop above would
  // check nothing.
  for (const auto& line : {"--version", "--level N", "--help"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // Walks the text from newline to newline. The length end - at leaves out the newline, so a line
  // of 96 characters passes and one of 97 fails.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    EXPECT_LE(end - at, 96u) << text.substr(at, end - at);
  }
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // An option is not taken as another's value, so "--prefs --headless" lacks its path. 99999999999
  // is all digits but does not fit 32 bits, and level 31 is one past the last.
  for (const Case& c :
       {Case{{"--fly"}, "unknown argument \"--fly\""}, Case{{"--prefs"}, "--prefs needs a path"},
        Case{{"--prefs", "--headless"}, "--prefs needs a path"},
        Case{{"--frames", "ten"}, "--frames needs a whole number of frames"},
        Case{{"--frames", "-3"}, "--frames needs a whole number of frames"},
        Case{{"--seed", "99999999999"}, "--seed needs a whole number"},
        Case{{"level"}, "unknown argument \"level\""},
        Case{{"--events", "--since", "23.12.2026"}, "--since needs a date"},
        Case{{"--events", "--since", "2026-12-23T18"}, "--since needs a date"},
        Case{{"--since", "2026-12-23"}, "--since goes with --events"},
        Case{{"--all"}, "--all goes with --autopilot"},
        Case{{"--keys", "--level", "2"}, "--keys goes with --autopilot"},
        Case{{"--autopilot", "--all", "--level", "3"}, "--autopilot takes --level N or --all"},
        Case{{"--autopilot", "--drive"}, "--autopilot plays levels on its own"},
        Case{{"--autopilot", "--free-ride", "4"}, "--autopilot plays levels on its own"},
        Case{{"--level="}, "--level needs a number"},
        Case{{"--level=31"}, "--level needs a level from 1 to 30"},
        Case{{"--headless=1"}, "--headless takes no value"},
        Case{{"--fly=4"}, "unknown argument \"--fly=4\""}}) {
    auto r = app::parseCommandLine(c.args);
    // rfind from position 0 can match only at the start, so each expected text is a prefix and the
    // real message may go on after it.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}
