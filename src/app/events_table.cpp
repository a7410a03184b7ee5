// SPDX-License-Identifier: MIT
#include "app/events_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace app {

namespace {

// Joins the parameters as name=value pairs with ", " between them. An empty name or text is
// written as "" so it can still be seen: an empty "mode" gives mode="".
std::string parameters(const tr::AnalyticsEvent& e) {
  std::string out;
  for (const auto& [name, value] : e.parameters) {
    if (!out.empty()) out += ", ";
    out += name.empty() ? "\"\"" : name;
    out += '=';
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += text->empty() ? "\"\"" : *text;
    } else {
      char buf[32];
      // %g drops trailing zeros and keeps six significant digits: 3.0 prints as 3, 1234567 as
      // 1.23457e+06.
      std::snprintf(buf, sizeof buf, "%g", std::get<double>(value));
      out += buf;
    }
  }
  return out;
}

}  // namespace

void printEventTable(const tr::EventLogReading& reading, std::ostream& out) {
  std::size_t width = 5;  // "event"
  for (const auto& e : reading.events) width = std::max(width, e.event.name.size());
  auto pad = [](std::string s, std::size_t w) {
    // Never shortens: text longer than its column stays whole and pushes the rest of its row
    // right.
    s.resize(std::max(s.size(), w), ' ');
    return s;
  };
  out << pad("time", 19) << "  " << pad("event", width) << "  parameters\n";
  // Sorted by name, so the totals come out in name order while the rows keep the reading's order.
  std::map<std::string, int> counts;
  for (const auto& e : reading.events) {
    out << pad(e.time, 19) << "  " << pad(e.event.name, width) << "  " << parameters(e.event)
        << '\n';
    ++counts[e.event.name];
  }
  out << '\n' << reading.events.size() << (reading.events.size() == 1 ? " event" : " events");
  if (reading.unreadableLines > 0) {
    out << " (" << reading.unreadableLines << " unreadable line"
        << (reading.unreadableLines == 1 ? "" : "s") << " skipped)";
  }
  out << '\n';
  for (const auto& [name, n] : counts) out << "  " << pad(name, width) << "  " << n << '\n';
}

}  // namespace app
