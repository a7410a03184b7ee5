// SPDX-License-Identifier: MIT
#include "platform/launch_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tr::launch_trace {
namespace {

// Appends timed marks to the file an environment variable names, and does nothing when that is
// unset, empty or cannot be opened. One Trace, made on first use, holds the file and its lock for
// enabled() and mark() alike, so the variable is read once.
struct Trace {
  std::FILE* file = nullptr;
  std::mutex mutex;
  Trace() {
    const char* path = std::getenv("THREEROADS_LAUNCH_TRACE");
    if (path && *path) file = std::fopen(path, "a");
  }
};

Trace& trace() {
  static Trace t;
  return t;
}

}  // namespace

bool enabled() {
  return trace().file != nullptr;
}

void mark(std::string_view what) {
  Trace& t = trace();
  if (!t.file) return;
  // steady_clock is CLOCK_MONOTONIC here: the same clock in every process of the machine.
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  std::lock_guard lock(t.mutex);
  std::fprintf(t.file, "%lld %.*s\n", static_cast<long long>(us), static_cast<int>(what.size()),
               what.data());
  // Flushed at each mark, so the line is not lost in the buffer if the process dies.
  std::fflush(t.file);
}

}  // namespace tr::launch_trace
