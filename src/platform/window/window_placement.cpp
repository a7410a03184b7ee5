// SPDX-License-Identifier: MIT
#include <fstream>
#include <system_error>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/window.h"

namespace tr {

namespace {

// Keeps the window's position, size and full-screen flag in a small JSON file between runs.
// Loading reads, parses and then range-checks the values, and the first step that fails logs a
// reason and gives nullopt. Saving writes a second file and renames it over the old one.
constexpr std::size_t kMaxPlacementBytes = 4096;

// Size limits are inclusive, so 320x240 passes and 319x240 does not. Positions may be negative, as
// on a monitor left of the main one.
bool plausible(const WindowPlacement& p) {
  constexpr int kFar = 100000;  // beyond any desktop's coordinates
  return p.width >= 320 && p.height >= 240 && p.width <= 7680 && p.height <= 4320 && p.x > -kFar &&
         p.x < kFar && p.y > -kFar && p.y < kFar;
}

}  // namespace

std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;  // a first run: nothing kept
  std::string error;
  auto text = readDataFile(file, kMaxPlacementBytes, &error);
  WindowPlacement p;
  // A parse failure empties `text`, so it shares the warning below with a failed read.
  if (text && !readJson(*text, p, &error)) text.reset();
  if (!text) {
    log::warn("the window's place is not restored: " + error);
    return std::nullopt;
  }
  if (!plausible(p)) {
    log::warn("the window's place is not restored: " + file.string() + " holds a size of " +
              std::to_string(p.width) + "x" + std::to_string(p.height) +
              " or a place no window of ours has");
    return std::nullopt;
  }
  return p;
}

bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p) {
  std::error_code ec;
  // `ec` is not read here: without the folder, the stream below fails to open and its check
  // reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "{\"x\":" << p.x << ",\"y\":" << p.y << ",\"width\":" << p.width
        << ",\"height\":" << p.height << ",\"fullscreen\":" << (p.fullscreen ? "true" : "false")
        << "}\n";
    // Closing flushes the buffered text, so a full disk shows in the stream's state before the
    // rename.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      log::warn("the window's place is not kept: " + temporary.string() + " cannot be written");
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    log::warn("the window's place is not kept: " + file.string() + " cannot be replaced");
    return false;
  }
  return true;
}

}  // namespace tr
