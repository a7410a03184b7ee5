// SPDX-License-Identifier: MIT
// The analytics log as `threeroads --events` reads it: the input is the file's text. Whatever it
// holds, every line is an event or counted as unreadable, and nothing read is held longer than
// the reader's cap on a line.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  static const std::filesystem::path dir = [] {
    char pattern[] = "/tmp/threeroads-fuzz-events-XXXXXX";
    if (!mkdtemp(pattern)) fuzz::broken("no folder for the log");
    return std::filesystem::path(pattern);
  }();
  {
    std::ofstream out(dir / "events.jsonl", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines += end > at;  // empty lines are not events
    at = end + 1;
  }
  for (const char* since : {"", "2026-12-23"}) {
    const tr::EventLogReading r = tr::readEventLog(dir, since);
    if (r.unreadableLines < 0) fuzz::broken("a negative count");
    if (r.events.size() + static_cast<std::size_t>(r.unreadableLines) > lines) {
      fuzz::broken("more events and unreadable lines than lines");
    }
    if (!r.problems.empty()) fuzz::broken("a regular file was refused");
    for (const auto& e : r.events) {
      if (e.event.name.size() > 64 * 1024) fuzz::broken("a line over the cap was read");
    }
  }
  return 0;
}
