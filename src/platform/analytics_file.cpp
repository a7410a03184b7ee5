// SPDX-License-Identifier: MIT
// The analytics log on disk: JSON lines, appended, rotated by size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/crash_reporter.h"
#include "platform/files.h"
#include "platform/log.h"

namespace tr {

namespace {

// Turns each logged event into one JSON line on disk and reads such lines back. The logEvent forms
// build an AnalyticsEvent for write, which serialises it, hands it to the uploader, appends it and
// calls rotate at the size limit; the event then goes to next_ as well. Nothing reaches the disk
// until open has succeeded, and rotate closes the log and calls open again. readEventLog goes the
// other way, through parseLine.
constexpr const char* kFileName = "events.jsonl";

std::filesystem::path rotated(const std::filesystem::path& dir, int n) {
  return dir / ("events." + std::to_string(n) + ".jsonl");
}

// Zero-padded fields of fixed width make text order equal time order, which readEventLog relies on
// when it compares with `since`.
std::string timeText(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// Parameters become two-element arrays, not object members, so their order and repeated names
// survive: a score of 12 is written as ["score",12.0]. The time is taken here, as the line is
// built.
std::string line(const AnalyticsEvent& e) {
  nlohmann::json params = nlohmann::json::array();
  for (const auto& [name, value] : e.parameters) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      params.push_back({name, *text});
    } else {
      params.push_back({name, std::get<double>(value)});
    }
  }
  nlohmann::json j = {{"time", timeText(LocalDateTime::now())}, {"event", e.name}};
  j["params"] = std::move(params);
  if (e.list) j["list"] = true;
  // Texts from the game may hold anything; invalid UTF-8 is replaced, never a throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Far above any event the game logs: a longer "line" is not one of ours (a file of zeros, say).
constexpr std::size_t kMaxLineBytes = 64 * 1024;

std::optional<LoggedEvent> parseLine(std::string_view text) {
  // With exceptions off, broken text gives a discarded value, which is not an object, so the check
  // below also rejects lines cut short.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("event") || !j["event"].is_string() || !j.contains("time") ||
      !j["time"].is_string()) {
    return std::nullopt;
  }
  LoggedEvent out;
  out.time = j["time"].get<std::string>();
  out.event.name = j["event"].get<std::string>();
  if (auto list = j.find("list"); list != j.end()) {
    if (!list->is_boolean()) return std::nullopt;  // a line edited by hand, say
    out.event.list = list->get<bool>();
  }
  // A missing or non-array params counts as no parameters, but one malformed pair rejects the
  // whole line, so no partial event is returned.
  if (j.contains("params") && j["params"].is_array()) {
    for (const auto& p : j["params"]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_string()) return std::nullopt;
      if (p[1].is_string()) {
        out.event.parameters.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
      } else if (p[1].is_number()) {
        out.event.parameters.emplace_back(p[0].get<std::string>(), p[1].get<double>());
      } else {
        return std::nullopt;
      }
    }
  }
  return out;
}

}  // namespace

JsonLinesEventLog::JsonLinesEventLog(Options options, Analytics* next)
    : options_(std::move(options)), next_(next), path_(options_.directory / kFileName) {}

JsonLinesEventLog::~JsonLinesEventLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool JsonLinesEventLog::open(std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(options_.directory, ec);
  if (ec) {
    if (error) *error = options_.directory.string() + ": cannot be created (" + ec.message() + ")";
    return false;
  }
  fd_ = openRegularForAppend(path_, error);
  if (fd_ < 0) return false;
  struct stat st {};
  // The log may already hold lines from an earlier run, so counting towards rotation starts at its
  // present length.
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

void JsonLinesEventLog::setCollectionEnabled(bool enabled) {
  enabled_ = enabled;
  if (next_) next_->setCollectionEnabled(enabled && options_.allowed);
}

void JsonLinesEventLog::write(const AnalyticsEvent& e) {
  if (!enabled_ || !options_.allowed) return;
  const std::string text = line(e);
  // Comes before the descriptor check, so the uploader gets events even when the log is not open.
  // The queue adds its own line feed, hence the shortened text.
  if (uploader_) uploader_->enqueue(text.substr(0, text.size() - 1));
  if (fd_ < 0) return;
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!warned_) {
        log::warn(path_.string() + ": an event could not be written (" + std::strerror(errno) +
                  "); play goes on");
        warned_ = true;
      }
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  size_ += text.size();
  // Tested after the append, so a line is never split across two files and the log can end above
  // the limit: at the default 1,048,576, a log of 1,048,500 bytes taking a 120-byte line reaches
  // 1,048,620 and rotates.
  if (size_ >= options_.rotateBytes) rotate();
}

void JsonLinesEventLog::rotate() {
  ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  const auto& dir = options_.directory;
  std::filesystem::remove(rotated(dir, options_.keepOld), ec);
  // Goes from the highest number down so that a rename does not overwrite a file still waiting to
  // move. With keepOld 3, file 3 is deleted, 2 becomes 3, 1 becomes 2, and the live log becomes 1.
  for (int n = options_.keepOld - 1; n >= 1; --n) {
    if (std::filesystem::exists(rotated(dir, n), ec)) {
      std::filesystem::rename(rotated(dir, n), rotated(dir, n + 1), ec);
    }
  }
  if (options_.keepOld >= 1) {
    std::filesystem::rename(path_, rotated(dir, 1), ec);
  } else {
    std::filesystem::remove(path_, ec);
  }
  std::string error;
  // On failure fd_ stays negative, so write stops before the disk step from then on, while the
  // uploader and next_ still receive events.
  if (!open(&error)) log::warn(error + "; events are no longer kept on disk");
}

void JsonLinesEventLog::logEvent(const std::string& name, const std::string& parameter,
                                 const std::string& value) {
  // write repeats this test; here it also keeps the event from next_ while either switch is off.
  if (!enabled_ || !options_.allowed) return;
  write({name, {{parameter, value}}, false});
  if (next_) next_->logEvent(name, parameter, value);
}

void JsonLinesEventLog::logEvent(const std::string& name, const std::string& parameter,
                                 double value) {
  if (!enabled_ || !options_.allowed) return;
  write({name, {{parameter, value}}, false});
  if (next_) next_->logEvent(name, parameter, value);
}

void JsonLinesEventLog::logEvent(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) {
  if (!enabled_ || !options_.allowed) return;
  AnalyticsEvent e{name, {}, true};
  for (const auto& [k, v] : parameters) e.parameters.emplace_back(k, v);
  write(e);
  if (next_) next_->logEvent(name, parameters);
}

void LocalSecondaryAnalytics::start(const SecondaryAnalyticsConfig& config,
                                    const std::string& apiKey) {
  if (started_) return;
  started_ = true;
  config_ = config;
  if (config.crashReporting) installCrashReporter(directory_, build_);
  if (config.logging && config.logLevel == AnalyticsLogLevel::Verbose) {
    log::info(std::string("secondary analytics started, crash reporting ") +
              (config.crashReporting ? "on" : "off") +
              (apiKey.empty() ? ", without a key" : ", with the store build's key"));
  }
}

EventLogReading readEventLog(const std::filesystem::path& directory, const std::string& since) {
  EventLogReading out;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // Higher numbers are older, so counting down lists the oldest first and the live log goes last.
  // Links are not followed here, so scanLines gets to judge them.
  for (int n = 32; n >= 1; --n) {
    if (std::filesystem::symlink_status(rotated(directory, n), ec).type() !=
        std::filesystem::file_type::not_found) {
      files.push_back(rotated(directory, n));
    }
  }
  files.push_back(directory / kFileName);
  for (const auto& f : files) {
    const LineScan scan = scanLines(f, kMaxLineBytes, [&](std::string_view text) {
      if (text.empty()) return;
      auto e = parseLine(text);
      if (!e) {
        ++out.unreadableLines;
        return;
      }
      // Compares only as many characters as `since` has: for "2026-12-23 22:00", an event at
      // 21:59:10 that day is dropped, while one at 22:00:05 compares equal and stays.
      if (!since.empty() && e->time.compare(0, since.size(), since) < 0) return;
      out.events.push_back(std::move(*e));
    });
    out.unreadableLines += scan.overlongLines;
    if (scan.refused) out.problems.push_back(scan.error + "; it is skipped");
  }
  return out;
}

std::filesystem::path defaultStateDirectory() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // An empty variable counts as unset, here and for HOME; with neither, the log goes under the
  // working directory.
  if (xdg && *xdg) return std::filesystem::path(xdg) / "threeroads";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "state" / "threeroads";
  }
  return std::filesystem::current_path() / "threeroads-state";
}

}  // namespace tr
