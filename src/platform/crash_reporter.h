// SPDX-License-Identifier: MIT
#pragma once
// Crash reports: when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or an uncaught exception, a short report (what happened, the build, a backtrace) is
// written to crash-<date>-<pid>.txt in the given directory. The next launch asks for the reports
// nobody has been told of yet.
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tr {

// Installs the handlers for the rest of the process; a second call only changes the place and
// the build text.
void installCrashReporter(const std::filesystem::path& directory, const std::string& build);

// A signal stack of the calling thread's own for the reporter's handler, held for as long as the
// object lives: a handler cannot run on a stack that overflowed, and each thread has its own
// signal stack (the main thread's comes with installCrashReporter). The one set before comes back
// when it goes.
class CrashReportStack {
 public:
  CrashReportStack();
  ~CrashReportStack();
  CrashReportStack(const CrashReportStack&) = delete;
  CrashReportStack& operator=(const CrashReportStack&) = delete;

 private:
  std::unique_ptr<char[]> memory_;
  stack_t previous_{};
  bool set_ = false;
};

// How the game starts a thread: with a CrashReportStack for its whole run, so that a crash on it
// is reported like one on the main thread.
template <class Fn>
std::thread startThread(Fn fn) {
  return std::thread([fn = std::move(fn)]() mutable {
    CrashReportStack stack;
    fn();
  });
}

// Reports in `directory` not yet returned by an earlier call (remembered in the directory), oldest
// first. Only regular files named like a report count.
std::vector<std::filesystem::path> takeNewCrashReports(const std::filesystem::path& directory);

// One line telling of `reports`: each by name when there are at most `named`, else their count
// and the newest few. Control characters in the names are written as \xNN. Empty when none.
std::string crashReportsNotice(const std::vector<std::filesystem::path>& reports,
                               std::size_t named = 3);

}  // namespace tr
