// SPDX-License-Identifier: MIT
#pragma once
// Diagnostic lines for people, always on standard error: standard output belongs to the drive
// protocol.
#include <string>
#include <string_view>

namespace tr::log {

void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);

// Text from outside the game (a file's name, a key in a settings file) as it may be printed to a
// terminal: control characters, and their 8-bit forms, as \xNN, so that none can move the cursor
// or retitle the window.
std::string printable(std::string_view text);

// Tests silence or capture diagnostics; returns the previous sink.
using Sink = void (*)(std::string_view level, std::string_view line);
Sink setSink(Sink sink);

}  // namespace tr::log
