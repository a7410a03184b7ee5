#pragma once
// Crash reports: when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or an uncaught exception, a short report (what happened, the build, a backtrace) is
// written to crash-<date>-<pid>.txt in the given directory. The next launch asks for the reports
// nobody has been told of yet.
#include <filesystem>
#include <string>
#include <vector>

namespace tr {

// Installs the handlers for the rest of the process; a second call only changes the place and
// the build text.
void installCrashReporter(const std::filesystem::path& directory, const std::string& build);

// Reports in `directory` not yet returned by an earlier call (remembered in the directory).
std::vector<std::filesystem::path> takeNewCrashReports(const std::filesystem::path& directory);

}  // namespace tr
