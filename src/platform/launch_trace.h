// SPDX-License-Identifier: MIT
#pragma once
// Moments of a launch (window open, first frame shown, ...) written down for the launch
// benchmark: when THREEROADS_LAUNCH_TRACE names a file, every mark appends one line to it, the
// monotonic clock in microseconds and the moment's name. The benchmark starts the game and
// subtracts its own reading of the same clock. Unset, a mark costs one test of a flag.
#include <string_view>

namespace tr::launch_trace {

bool enabled();
void mark(std::string_view what);

}  // namespace tr::launch_trace
