// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/analytics.h"
#include "platform/crash_reporter.h"

namespace {

// Each test gets its own fresh folder, removed when the object leaves scope. Declare it before any
// log that uses it, so that the log is destroyed first.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tr-analytics-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    // The error_code overload keeps a failed cleanup from throwing out of a destructor, which
    // would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Keeps the reader's order, so one comparison of the result checks which events came back, how
// many, and in what sequence.
std::vector<std::string> names(const tr::EventLogReading& r) {
  std::vector<std::string> out;
  for (const auto& e : r.events) out.push_back(e.event.name);
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(AnalyticsLog, EventsSurviveARestartWithTheirParametersInOrder) {
  TempDir dir;
  {
    tr::EventLog memory;
    tr::JsonLinesEventLog log({.directory = dir.path}, &memory);
    ASSERT_TRUE(log.open(nullptr));
    // 0.4f widened to double is about 0.4000000059604645, not 0.4. The exact comparison further
    // down therefore fails if the file keeps too few digits.
    log.logEvent("custom_progress_event", "percent", static_cast<double>(0.4f));
    log.logEvent("success", {{"level", "Level2"}});
    EXPECT_EQ(memory.count(), 2u) << "the in-memory log still gets every event";
  }
  {
    // A second log on the same folder plays the restart. Its open() has to add to what the first
    // one wrote, or the first two names would be gone.
    tr::JsonLinesEventLog log({.directory = dir.path}, nullptr);
    ASSERT_TRUE(log.open(nullptr));
    log.logEvent("D1", {{"", ""}});
    // The file holds one event per line, so a raw newline in a value would split the record in
    // two. Both it and the quotes must be escaped on writing and restored on reading.
    log.logEvent("Fail", "state", "Level2\n\"quoted\"");
  }
  const auto r = tr::readEventLog(dir.path);
  EXPECT_EQ(names(r), (Names{"custom_progress_event", "success", "D1", "Fail"}));
  // ASSERT rather than EXPECT, because the checks below index into the vector and would run past
  // its end if events were missing.
  ASSERT_EQ(r.events.size(), 4u);
  EXPECT_EQ(std::get<double>(r.events[0].event.parameters[0].second), static_cast<double>(0.4f));
  // The braced call marks its event as a list and the key-and-value call does not; the flag has to
  // come through the file either way.
  EXPECT_TRUE(r.events[1].event.list);
  EXPECT_FALSE(r.events[3].event.list);
  EXPECT_EQ(std::get<std::string>(r.events[3].event.parameters[0].second), "Level2\n\"quoted\"");
  EXPECT_EQ(r.events[2].event.parameters[0].first, "");
  // Nineteen characters is the length of a stamp such as "2026-12-23 10:00:00".
  EXPECT_EQ(r.events[0].time.size(), 19u);
}

TEST(AnalyticsLog, RotatesBySizeKeepsTheNewestFilesAndReadsThemOldestFirst) {
  TempDir dir;
  // With keepOld at 2 there are at most three files: the current one and two rotated ones, where
  // .2 is older than .1.
  tr::JsonLinesEventLog log({.directory = dir.path, .rotateBytes = 400, .keepOld = 2}, nullptr);
  ASSERT_TRUE(log.open(nullptr));
  for (int i = 0; i < 40; ++i) log.logEvent("Start", "level", "Level" + std::to_string(i));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "events.1.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "events.2.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "events.3.jsonl"));
  // The extra 100 bytes leave room for one of these short lines to carry the file past the
  // rotation size.
  EXPECT_LE(std::filesystem::file_size(dir.path / "events.jsonl"), 400u + 100u);
  const auto r = tr::readEventLog(dir.path);
  ASSERT_FALSE(r.events.empty());
  EXPECT_LT(r.events.size(), 40u) << "the oldest file went";
  // What is kept is the newest events, in order, ending with the last one logged.
  for (std::size_t i = 1; i < r.events.size(); ++i) {
    // substr(5) drops "Level", so "Level17" gives 17. Each number must be one above the last, so a
    // gap, a repeat or files read in the wrong order fails.
    const auto level = [&](std::size_t k) {
      return std::stoi(std::get<std::string>(r.events[k].event.parameters[0].second).substr(5));
    };
    EXPECT_EQ(level(i), level(i - 1) + 1);
  }
  EXPECT_EQ(std::get<std::string>(r.events.back().event.parameters[0].second), "Level39");
}

TEST(AnalyticsLog, CollectionOffInTheSettingsKeepsNothingWhateverTheGameAsks) {
  TempDir dir;
  tr::EventLog memory;
  // allowed outranks the later setCollectionEnabled(true), and it holds back the in-memory log as
  // well as the file. open() still succeeds, since being switched off is not an error.
  tr::JsonLinesEventLog log({.directory = dir.path, .allowed = false}, &memory);
  ASSERT_TRUE(log.open(nullptr));
  log.setCollectionEnabled(true);
  log.logEvent("Start", "level", "Level1");
  EXPECT_TRUE(tr::readEventLog(dir.path).events.empty());
  EXPECT_EQ(memory.count(), 0u);

  // The same folder can be used again because the first log left no events in it.
  tr::JsonLinesEventLog on({.directory = dir.path}, nullptr);
  ASSERT_TRUE(on.open(nullptr));
  on.setCollectionEnabled(false);  // the game's own switch works too
  on.logEvent("Start", "level", "Level1");
  EXPECT_TRUE(tr::readEventLog(dir.path).events.empty());
}

TEST(AnalyticsLog, ACutLineIsSkippedAndSinceLeavesOutOlderEvents) {
  TempDir dir;
  {
    // Written by hand so that the times are fixed. The last line stops inside a string with no
    // newline, as when a process dies while writing.
    std::ofstream f(dir.path / "events.jsonl");
    f << R"({"time":"2026-12-20 10:00:00","event":"Start","params":[["level","Level1"]]})" << '\n'
      << R"({"time":"2026-12-23 09:00:00","event":"Fail","params":[["level","Level1"]]})" << '\n'
      << R"({"time":"2026-12-23 18:30:00","event":"success","params":[["level","Level1"]],"list":true})"
      << '\n'
      << R"({"time":"2026-12-23 18:31:00","event":"Sta)";
  }
  struct Case {
    const char* since;
    Names events;
  };
  // A shorter since works as a lower bound: "2026-12-23" lets in 09:00:00 of that day, while
  // "2026-12-23 18:00" drops it and keeps 18:30:00.
  for (const Case& c :
       {Case{"", {"Start", "Fail", "success"}}, Case{"2026-12-23", {"Fail", "success"}},
        Case{"2026-12-23 18:00", {"success"}}, Case{"2027-01-01", {}}}) {
    const auto r = tr::readEventLog(dir.path, c.since);
    EXPECT_EQ(names(r), c.events) << c.since;
    // The cut line is counted whatever since is, even for 2027-01-01, where no event is returned.
    EXPECT_EQ(r.unreadableLines, 1);
  }
}

TEST(AnalyticsLog, ALineEditedByHandOrTooLongIsSkippedAndCountedAndOnlyRegularFilesAreRead) {
  TempDir dir;
  alarm(20);  // a FIFO waited on would hang the test: end it instead
  const std::string start = R"({"time":"2026-12-23 10:00:00","event":"Start","params":[]})";
  {
    std::ofstream f(dir.path / "events.jsonl", std::ios::binary);
    // Four bad lines: a string for list, an object as a parameter value, a number for time, and 3
    // MiB of NUL bytes. The good line comes last to show that reading picks up again after the
    // overlong one.
    f << R"({"time":"2026-12-23 10:01:00","event":"success","params":[],"list":"yes"})" << '\n'
      << R"({"time":"2026-12-23 10:02:00","event":"Fail","params":[["level",{"a":1}]]})" << '\n'
      << R"({"time":7,"event":"Fail"})" << '\n'
      << std::string(3 << 20, '\0') << '\n'
      << start << '\n';
  }
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(mkfifo((dir.path / "events.1.jsonl").c_str(), 0600), 0);
  // /dev/zero has no end, so a reader that followed this link would never finish.
  std::filesystem::create_symlink("/dev/zero", dir.path / "events.2.jsonl");
  const auto r = tr::readEventLog(dir.path);
  EXPECT_EQ(names(r), Names{"Start"});
  EXPECT_EQ(r.unreadableLines, 4);
  ASSERT_EQ(r.problems.size(), 2u);
  // The problems come in reading order, oldest file first, which puts events.2 ahead of events.1.
  EXPECT_NE(r.problems[0].find("events.2.jsonl: is a symbolic link"), std::string::npos);
  EXPECT_NE(r.problems[1].find("events.1.jsonl: is not a regular file; it is skipped"),
            std::string::npos);
  // Cancels the pending alarm; left running, it would kill whichever later test was under way in
  // this process.
  alarm(0);
}

TEST(AnalyticsLog, ALogThatIsNotARegularFileIsLeftAloneAndEventsStillReachTheGame) {
  TempDir dir;
  alarm(20);
  // Creates the empty target of the link case. Its size is checked at the end to show that no
  // event was written through the link.
  std::ofstream(dir.path / "elsewhere") << "";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;
  };
  for (const Case& c : {
           Case{"a FIFO", [](const auto& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
           Case{"a link",
                [&](const auto& p) { std::filesystem::create_symlink(dir.path / "elsewhere", p); },
                "is a symbolic link"},
           Case{"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
                "cannot be opened"},
       }) {
    const auto file = dir.path / "events.jsonl";
    // Clears the FIFO, link or folder of the previous round. For a link this removes the link
    // itself and leaves its target.
    std::filesystem::remove_all(file);
    c.make(file);
    tr::EventLog memory;
    tr::JsonLinesEventLog log({.directory = dir.path}, &memory);
    std::string error;
    EXPECT_FALSE(log.open(&error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    // Logged after open() has failed: the event must still be passed on to the in-memory log.
    log.logEvent("Start", "level", "Level1");
    EXPECT_EQ(memory.count(), 1u) << c.what;
  }
  EXPECT_EQ(std::filesystem::file_size(dir.path / "elsewhere"), 0u) << "nothing went through";
  alarm(0);
}

TEST(AnalyticsLog, AnUnwritablePlaceIsReportedAndPlayGoesOn) {
  tr::EventLog memory;
  // Ordinary folders cannot be created under /proc, even by root, so open() fails whoever runs the
  // tests.
  tr::JsonLinesEventLog log({.directory = "/proc/threeroads-cannot-exist"}, &memory);
  std::string error;
  EXPECT_FALSE(log.open(&error));
  EXPECT_NE(error.find("/proc/threeroads-cannot-exist"), std::string::npos);
  log.logEvent("Start", "level", "Level1");
  EXPECT_EQ(memory.count(), 1u);
}

TEST(CrashReporter, AChildThatCrashesLeavesAReportThatTheNextLaunchIsToldOfOnce) {
  struct Case {
    const char* how;
    const char* what;
  };
  // how is handed to the crasher program and what must appear in its report. For "throw" that is
  // the exception's own text rather than a signal name.
  for (Case c : {Case{"segv", "SIGSEGV"}, Case{"abort", "SIGABRT"},
                 Case{"throw", "the road ran out"}, Case{"thread-overflow", "SIGSEGV"}}) {
    TempDir dir;
    // The crash has to happen in another process, or it would take the test program down with it.
    const pid_t pid = fork();
    if (pid == 0) {
      execl(CRASHER_PATH, CRASHER_PATH, dir.path.c_str(), c.how, static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the cleanup and buffer flushing inherited from
      // the parent, and the normal exit then fails the WIFSIGNALED check.
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The child must still die by a signal after its report is written; a handler that turned the
    // crash into a normal exit would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << c.how << " status " << status;

    const auto reports = tr::takeNewCrashReports(dir.path);
    ASSERT_EQ(reports.size(), 1u) << c.how;
    std::ifstream in(reports[0]);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    EXPECT_NE(report.find(c.what), std::string::npos) << report;
    EXPECT_NE(report.find("build: crasher test build"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 6) << "frames follow";
    EXPECT_TRUE(tr::takeNewCrashReports(dir.path).empty()) << "said once";
    EXPECT_EQ(names(tr::readEventLog(dir.path)), Names{"Start"}) << "the event before the crash";
  }
}

TEST(CrashReporter, LeftoverReportsAreToldOfByCountWithTheirNamesEscapedRegularFilesOnly) {
  TempDir dir;
  alarm(20);
  namespace fs = std::filesystem;
  for (int i = 0; i < 50; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "crash-20261223-1000%02d-%d.txt", i, 100 + i);
    std::ofstream(dir.path / name);  // empty, as a report cut off by a kill
  }
  // These two names fit the pattern and carry a later date than the fifty above, so going by name
  // alone would count them among the newest reports.
  fs::create_directory(dir.path / "crash-20261224-000000-1.txt");
  fs::create_symlink("/etc/hostname", dir.path / "crash-20261224-000000-2.txt");
  // The name holds a terminal escape sequence, and its date makes it the newest, so it is sure to
  // be among those the notice spells out.
  std::ofstream(dir.path / "crash-20261225-\x1b]0;pwned\x07-3.txt");
  // A FIFO stands where the record of seen reports belongs; simply opening it could block.
  mkfifo((dir.path / "crash-reports-seen").c_str(), 0600);

  const auto reports = tr::takeNewCrashReports(dir.path);
  EXPECT_EQ(reports.size(), 51u) << "the folder and the link are not reports";
  const std::string notice = tr::crashReportsNotice(reports);
  EXPECT_EQ(notice.find('\x1b'), std::string::npos) << "no raw escape reaches the terminal";
  EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line";
  // rfind with position 0 can match only at the start, so this checks the prefix. The 51 are the
  // fifty numbered files and the one with the odd name.
  EXPECT_EQ(notice.rfind("51 earlier runs crashed; the newest reports are ", 0), 0u) << notice;
  EXPECT_NE(notice.find("crash-20261225-\\x1B]0;pwned\\x07-3.txt"), std::string::npos) << notice;
  // Three reports are named and the rest counted: 51 - 3 = 48.
  EXPECT_NE(notice.find(", and 48 more are in " + dir.path.string()), std::string::npos) << notice;
  EXPECT_TRUE(fs::is_regular_file(dir.path / "crash-reports-seen")) << "the FIFO was replaced";
  EXPECT_TRUE(tr::takeNewCrashReports(dir.path).empty()) << "said once";

  // A seen-file grown past its cap is not read whole: the reports are told of again, once.
  std::ofstream(dir.path / "crash-reports-seen", std::ios::app) << std::string(2 << 20, 'x');
  EXPECT_EQ(tr::takeNewCrashReports(dir.path).size(), 51u);
  // A small size shows that the record was written anew and not added to the 2 MiB of filler.
  EXPECT_LT(fs::file_size(dir.path / "crash-reports-seen"), 4096u);
  EXPECT_TRUE(tr::takeNewCrashReports(dir.path).empty());

  struct Case {
    std::vector<std::filesystem::path> reports;
    const char* notice;
  };
  // Three reports are still listed in full, with no "more" at the end; a single one gets the
  // singular wording.
  for (const Case& c :
       {Case{{}, ""},
        Case{{"/s/crash-1.txt"}, "an earlier run crashed; its report is /s/crash-1.txt"},
        Case{{"/s/crash-1.txt", "/s/crash-2.txt", "/s/crash-3.txt"},
             "3 earlier runs crashed; their reports are /s/crash-1.txt, "
             "/s/crash-2.txt, /s/crash-3.txt"}}) {
    EXPECT_EQ(tr::crashReportsNotice(c.reports), c.notice);
  }
  alarm(0);
}
