// SPDX-License-Identifier: MIT
#include "platform/crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <set>

#include "platform/files.h"
#include "platform/log.h"

namespace tr {

namespace {

// Everything the handler needs is prepared beforehand: it may only make async-signal-safe calls.
char g_path[4096];
char g_build[512];
std::atomic<bool> g_reporting{false};
bool g_installed = false;
constexpr std::size_t kSignalStackBytes = 64 * 1024;

std::size_t signalStackBytes() {
  const long least = ::sysconf(_SC_SIGSTKSZ);  // larger on some processors than the old constant
  return std::max(kSignalStackBytes, least > 0 ? static_cast<std::size_t>(least) : 0);
}

// write() may accept only part of the text, so the loop goes on with the remainder. An error or a
// zero count gives up and drops the rest.
void put(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGABRT:
      return "SIGABRT (aborted)";
    default:
      return "a fatal signal";
  }
}

// Writes the report; returns false when another report is already being written.
bool writeReport(const char* what, const char* detail) {
  if (g_reporting.exchange(true)) return false;
  // Never through a link, and never waiting on a FIFO put in the report's place.
  const int fd =
      ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return true;
  put(fd, "Three Roads crash report\n");
  put(fd, "what: ");
  put(fd, what);
  put(fd, "\n");
  if (detail && *detail) {
    put(fd, "detail: ");
    put(fd, detail);
    put(fd, "\n");
  }
  put(fd, "build: ");
  put(fd, g_build);
  put(fd, "\nbacktrace:\n");
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, fd);
  ::close(fd);
  return true;
}

void onSignal(int sig) {
  writeReport(signalName(sig), nullptr);
  // Die of the same signal, so the exit status and any core dump stay as they were.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Rethrowing the current exception is how its type and message are reached. Without one, as when a
// joinable std::thread is destroyed, the detail stays "no exception".
[[noreturn]] void onTerminate() {
  std::string detail = "no exception";
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      detail = std::string(typeid(ex).name()) + ": " + ex.what();
    } catch (...) {
      detail = "an exception of an unknown type";
    }
  }
  writeReport("an uncaught exception", detail.c_str());
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

// Cuts text that does not fit and always ends it with a zero byte. size must be at least 1, since
// size - 1 would wrap around at 0.
void copy(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

constexpr const char* kSeen = "crash-reports-seen";

}  // namespace

void installCrashReporter(const std::filesystem::path& directory, const std::string& build) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const auto path =
      directory / ("crash-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".txt");
  copy(g_path, sizeof g_path, path.string());
  copy(g_build, sizeof g_build, build);
  if (g_installed) return;
  g_installed = true;

  // The first backtrace() loads the unwinder; do it now, not inside a handler.
  void* warm[4];
  ::backtrace(warm, 4);

  // A stack overflow on the main thread still gets its report; it holds this stack for good.
  static CrashReportStack mainThreadStack;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
  std::set_terminate(onTerminate);
}

CrashReportStack::CrashReportStack() {
  const std::size_t bytes = signalStackBytes();
  memory_ = std::make_unique<char[]>(bytes);
  stack_t alt{};
  alt.ss_sp = memory_.get();
  alt.ss_size = bytes;
  set_ = ::sigaltstack(&alt, &previous_) == 0;
}

CrashReportStack::~CrashReportStack() {
  if (!set_) return;
  if (previous_.ss_sp && !(previous_.ss_flags & SS_DISABLE)) {
    stack_t back = previous_;
    back.ss_flags = 0;
    ::sigaltstack(&back, nullptr);
  } else {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
}

namespace {

bool isReportName(const std::string& name) {
  return name.rfind("crash-", 0) == 0 && name.size() > 10 &&
         name.compare(name.size() - 4, 4, ".txt") == 0;
}

// The index is replaced whole (written beside it, then renamed over it): whatever stood in its
// place, a FIFO or a link, goes, and it holds only reports that still exist.
void rewriteSeen(const std::filesystem::path& directory, const std::vector<std::string>& names) {
  const auto path = directory / kSeen;
  const auto temp = directory / (std::string(kSeen) + ".new");
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  std::string text;
  for (const auto& n : names) text += n + '\n';
  put(fd, text.c_str());
  ::close(fd);
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
}

}  // namespace

std::vector<std::filesystem::path> takeNewCrashReports(const std::filesystem::path& directory) {
  // A regular file of a sane size only: the index of 20,000 reports is under half of it.
  std::set<std::string> seen;
  std::string error;
  const auto text = readDataFile(directory / kSeen, kMaxSettingsBytes, &error);
  for (std::size_t at = 0; text && at < text->size();) {
    const std::size_t end = std::min(text->find('\n', at), text->size());
    seen.insert(text->substr(at, end - at));
    at = end + 1;
  }
  std::error_code ec;
  const bool seenUnusable =
      !text && std::filesystem::symlink_status(directory / kSeen, ec).type() !=
                   std::filesystem::file_type::not_found;
  std::vector<std::string> all;
  std::vector<std::filesystem::path> fresh;
  for (auto it = std::filesystem::directory_iterator(directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only a regular file is a report: a folder or a link of the same form is not.
    std::error_code typeError;
    if (!isReportName(name) ||
        it->symlink_status(typeError).type() != std::filesystem::file_type::regular) {
      continue;
    }
    all.push_back(name);
    if (!seen.count(name)) fresh.push_back(it->path());
  }
  std::sort(fresh.begin(), fresh.end());
  if (!fresh.empty() || seenUnusable) {
    std::sort(all.begin(), all.end());
    rewriteSeen(directory, all);
  }
  return fresh;
}

std::string crashReportsNotice(const std::vector<std::filesystem::path>& reports,
                               std::size_t named) {
  if (reports.empty()) return {};
  if (reports.size() == 1) {
    return "an earlier run crashed; its report is " + log::printable(reports[0].string());
  }
  // Named by time: the newest are last.
  const std::size_t shown = std::min(named, reports.size());
  std::string list;
  for (std::size_t i = reports.size() - shown; i < reports.size(); ++i) {
    if (!list.empty()) list += ", ";
    list += log::printable(reports[i].string());
  }
  const std::string count = std::to_string(reports.size()) + " earlier runs crashed; ";
  if (shown == reports.size()) return count + "their reports are " + list;
  return count + "the newest reports are " + list + ", and " +
         std::to_string(reports.size() - shown) + " more are in " +
         log::printable(reports.back().parent_path().string());
}

}  // namespace tr
