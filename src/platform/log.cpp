// SPDX-License-Identifier: MIT
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace tr::log {
namespace {
// Passes each log line, with a prefix for its level, to the current sink, which is stderr until
// setSink() changes it. The sink is held in an atomic, so it can be swapped while other threads
// log. The log calls write text as given; printable() is a separate step for escaping control
// characters.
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
std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // UTF-8 writes U+0080 to U+009F as C2 and a byte from 80 to 9F: C2 9B comes out as \xC2\x9B,
    // while C2 A9 is kept.
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      const std::size_t n = c1 ? 2 : 1;
      for (std::size_t k = 0; k < n; ++k) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i + k]));
        out += hex;
      }
      i += n - 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

Sink setSink(Sink sink) {
  // Null brings back stderr, so there is always a sink to call. The previous one is returned for
  // putting back later.
  return g_sink.exchange(sink ? sink : &stderrSink);
}

}  // namespace tr::log
