// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>

#include "app/events_table.h"

// Builds a reading by hand, prints it to a string stream and searches the text for separate
// pieces: event rows, parameters, the summary line and the totals by name. Since each piece is
// searched for on its own, their order in the output is not checked.
TEST(EventsTable, ListsEveryEventThenTheCountOfEach) {
  tr::EventLogReading r;
  r.events.push_back({"2026-12-23 18:30:00", {"success", {{"level", "Level1"}}, true}});
  r.events.push_back({"2026-12-23 18:31:00", {"custom_progress_event", {{"percent", 0.4}}}});
  r.events.push_back({"2026-12-24 09:00:00", {"D1", {{"", std::string()}}, true}});
  r.events.push_back({"2026-12-24 09:05:00", {"success", {{"level", "Level2"}}, true}});
  r.unreadableLines = 1;
  std::ostringstream out;
  app::printEventTable(r, out);
  const std::string t = out.str();
  EXPECT_NE(t.find("2026-12-23 18:30:00  success                level=Level1\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("percent=0.4"), std::string::npos) << t;
  EXPECT_NE(t.find("D1                     \"\"=\"\""), std::string::npos) << t;
  EXPECT_NE(t.find("4 events (1 unreadable line skipped)"), std::string::npos) << t;
  // Two of the four events share this name. The digit and line break keep an event row from
  // matching, since parameters follow the name there.
  EXPECT_NE(t.find("  success                2\n"), std::string::npos) << t;
  EXPECT_NE(t.find("  D1                     1\n"), std::string::npos) << t;
}
