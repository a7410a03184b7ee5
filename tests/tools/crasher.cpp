// SPDX-License-Identifier: MIT
// Starts the crash reporter in argv[1], logs one event there, then dies the way argv[2] says:
// "segv", "abort", "throw", or "thread-overflow" (a thread the game's way runs out of stack). For
// the crash-report test.
#include <csignal>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/analytics.h"
#include "platform/crash_reporter.h"

namespace {
// Deep enough to overflow any thread's stack; the sum keeps the call from becoming a loop.
volatile bool g_deeper = true;
int descend(int depth) {
  if (!g_deeper) return depth;
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  return descend(depth + 1) + frame[0];
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  tr::installCrashReporter(argv[1], "crasher test build");
  tr::JsonLinesEventLog log({.directory = argv[1]}, nullptr);
  if (!log.open(nullptr)) return 3;
  log.logEvent("Start", "level", "Level3");
  const std::string how = argv[2];
  if (how == "segv") {
    // An unmapped address that is not null (the sanitizers check null stores themselves).
    volatile std::uintptr_t nowhere = 64;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
  } else if (how == "abort") {
    std::abort();
  } else if (how == "thread-overflow") {
    tr::startThread([] { descend(0); }).join();
  } else if (how == "throw") {
    throw std::runtime_error("the road ran out");
  }
  return 0;
}
