// SPDX-License-Identifier: MIT
#pragma once
// The drive protocol's input: whole lines from a file descriptor, and a look ahead between
// frames so that a long step stops when the input ends or a "quit" is waiting.
#include <deque>
#include <string>

namespace app {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line, waiting for it; false at the end of the input.
  bool next(std::string& line);
  // A long step watches the input. Lines already there when it begins are the script's next
  // commands and never stop it; a quit that arrives during the step does, and so does the
  // input ending during the step with nothing waiting (no one is left to stop it).
  void beginWatch();
  // Reads whatever is there without waiting; true when the step should end here.
  bool stopWaiting();

 private:
  // One read; `wait` blocks until there is something. False when nothing more will come.
  bool fill(bool wait);
  void splitLines();

  int fd_;
  std::string partial_;
  std::deque<std::string> lines_;
  bool ended_ = false;
  bool endedBeforeWatch_ = false;
  std::size_t watchedFrom_ = 0;
};

}  // namespace app
