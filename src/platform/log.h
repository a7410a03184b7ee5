#pragma once
// Diagnostic lines for people, always on standard error: standard output belongs to the drive
// protocol.
#include <string_view>

namespace tr::log {

void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);

// Tests silence or capture diagnostics; returns the previous sink.
using Sink = void (*)(std::string_view level, std::string_view line);
Sink setSink(Sink sink);

}  // namespace tr::log
