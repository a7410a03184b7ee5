/*
 * Sends each line, with a prefix for its level, to one replaceable sink that starts out as stderr.
 * The sink pointer is atomic, so it can be swapped while other threads log.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace tr::log {
namespace {
void stderrSink(std::string_view level, std::string_view line) {
  static std::mutex m;
  std::lock_guard lock(m);
  std::fprintf(stderr, "threeroads: %.*s%.*s\n", static_cast<int>(level.size()), level.data(),
               static_cast<int>(line.size()), line.data());
}
std::atomic<Sink> g_sink{&stderrSink};
}  // namespace

void info(std::string_view line) {
  g_sink.load()("", line);
}
void warn(std::string_view line) {
  g_sink.load()("warning: ", line);
}
void error(std::string_view line) {
  g_sink.load()("error: ", line);
}
Sink setSink(Sink sink) {
  // Returns the previous sink so a caller can put it back; null selects stderr again.
  return g_sink.exchange(sink ? sink : &stderrSink);
}

}  // namespace tr::log
