// SPDX-License-Identifier: MIT
#pragma once
// Runs of the game started by a test keep their analytics log and crash reports in the build
// tree, never in the user's own state directory.
#include <cstdlib>

namespace test {
inline const bool kStateHomeSet = [] {
  return ::setenv("XDG_STATE_HOME", TEST_STATE_HOME, 1) == 0;
}();
}  // namespace test
