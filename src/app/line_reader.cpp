// SPDX-License-Identifier: MIT
#include "app/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

namespace app {

namespace {

bool asksToQuit(const std::string& line) {
  // Cheap test first: only lines that mention quit are parsed.
  if (line.find("quit") == std::string::npos) return false;
  auto j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return false;
  auto it = j.find("cmd");
  return it != j.end() && it->is_string() && it->get<std::string>() == "quit";
}

}  // namespace

bool LineReader::fill(bool wait) {
  if (ended_) return false;
  if (!wait) {
    pollfd p{fd_, POLLIN, 0};
    int n;
    do {
      n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return true;  // nothing yet
  }
  char buf[4096];
  ssize_t got;
  do {
    got = ::read(fd_, buf, sizeof buf);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    ended_ = true;
    // A last line without its line feed still counts.
    if (!partial_.empty()) {
      lines_.push_back(std::move(partial_));
      partial_.clear();
    }
    return false;
  }
  partial_.append(buf, static_cast<std::size_t>(got));
  splitLines();
  return true;
}

void LineReader::splitLines() {
  std::size_t start = 0;
  for (std::size_t at; (at = partial_.find('\n', start)) != std::string::npos; start = at + 1) {
    lines_.push_back(partial_.substr(start, at - start));
  }
  partial_.erase(0, start);
}

bool LineReader::next(std::string& line) {
  while (lines_.empty()) {
    if (!fill(/*wait=*/true) && lines_.empty()) return false;
  }
  line = std::move(lines_.front());
  lines_.pop_front();
  return true;
}

void LineReader::beginWatch() {
  // Take in what is already there (a whole script file, say), up to 1 MiB.
  for (int reads = 0; !ended_ && reads < 256; ++reads) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    fill(/*wait=*/true);
  }
  watchedFrom_ = lines_.size();
  endedBeforeWatch_ = ended_;
}

bool LineReader::stopWaiting() {
  fill(/*wait=*/false);
  for (std::size_t i = watchedFrom_; i < lines_.size(); ++i) {
    if (asksToQuit(lines_[i])) return true;
  }
  return ended_ && !endedBeforeWatch_ && lines_.empty();
}

}  // namespace app
