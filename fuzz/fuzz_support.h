// SPDX-License-Identifier: MIT
#pragma once
// Shared by the fuzz targets: the game's log lines go nowhere (a fuzzer feeds millions of bad
// inputs, each reported), and a finding is an abort the fuzzer catches.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/log.h"

namespace fuzz {

inline void quietLog() {
  static const bool once = [] {
    tr::log::setSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)once;
}

// A property of the code under test that does not hold.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace fuzz
