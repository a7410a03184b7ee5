// SPDX-License-Identifier: MIT
#include "services/replay_shelf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// Keeps replays as files whose names carry the bookkeeping. A kept run is first written as a
// recent file, the oldest recent files are then pruned, and a mode 2 run may also replace its
// level's best. Prefix and extension decide what pruning may delete, while the time and sequence
// in the name give the age order. A best file that fails to read is renamed, which frees its name
// for the next good run.
constexpr const char* kExtension = ".trr";
constexpr const char* kRecentPrefix = "recent-";
constexpr std::size_t kMaxReplayBytes = 16u << 20;

std::string twoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Milliseconds since the epoch, fixed width, so that names sort by time.
std::string stamp() {
  // Padded to 15 digits: 1700000000000 becomes "001700000000000", so text order equals time order.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  char text[32];
  std::snprintf(text, sizeof text, "%015lld", static_cast<long long>(ms));
  return text;
}

bool better(const Replay& run, const std::optional<Replay>& kept) {
  // An unfinished run never becomes the best. The comparison below is strict, so an equal time
  // leaves the earlier run in place.
  if (!run.outcome.completed) return false;
  return !kept || !kept->outcome.completed || run.outcome.seconds < kept->outcome.seconds;
}

}  // namespace

std::optional<ReplayShelf>& ReplayShelf::session() {
  static std::optional<ReplayShelf> shelf;
  return shelf;
}

fs::path ReplayShelf::bestPath(int level) const {
  return folder_ / ("best-level-" + twoDigits(level) + kExtension);
}

std::optional<Replay> ReplayShelf::read(const fs::path& path) const {
  std::error_code ec;
  // A file that is not there is the ordinary case and gives no warning.
  if (!fs::exists(path, ec)) return std::nullopt;
  std::string error;
  std::optional<std::string> bytes = tr::readDataFile(path, kMaxReplayBytes, &error);
  if (bytes) {
    DecodedReplay d = decodeReplay(*bytes);
    if (d.replay) return d.replay;
    error = path.string() + ": " + d.error;
  }
  // The new name no longer ends in the replay extension, so pruning passes it by, and the stamp
  // keeps it apart from earlier damaged copies.
  const fs::path aside = path.string() + ".damaged-" + stamp();
  fs::rename(path, aside, ec);
  tr::log::warn("replay " + error + "; " +
                (ec ? "it could not be set aside (" + ec.message() + ")"
                    : "set aside as " + aside.filename().string()));
  return std::nullopt;
}

std::optional<Replay> ReplayShelf::best(int level) const {
  return read(bestPath(level));
}

ReplayShelf::Kept ReplayShelf::keep(const Replay& replay) const {
  Kept kept;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    kept.error = folder_.string() + ": cannot be made (" + ec.message() + ")";
    return kept;
  }
  const std::string bytes = encodeReplay(replay);
  const std::string what = replay.mode == 2 ? "level-" + twoDigits(replay.level)
                                            : "ride-" + std::to_string(replay.level);
  // Runs kept within the same millisecond still sort in the order they came.
  static int sequence = 0;
  // Four digits and the terminator fit. After 9999 the number returns to 0000, which keeps the
  // width fixed for sorting.
  char place[8];
  std::snprintf(place, sizeof place, "%04d", sequence++ % 10000);
  const fs::path recent =
      folder_ / (kRecentPrefix + stamp() + "-" + place + "-" + what + kExtension);
  if (!tr::writeFileAtomically(recent, bytes, &kept.error)) return kept;
  kept.written = true;
  pruneRecent();
  // best() sets a damaged file aside and returns nullopt, so a completed run then takes its place.
  // If this second write fails, `written` stays true and `error` tells why.
  if (replay.mode == 2 && better(replay, best(replay.level))) {
    std::string error;
    kept.best = tr::writeFileAtomically(bestPath(replay.level), bytes, &error);
    if (!kept.best) kept.error = error;
  }
  return kept;
}

void ReplayShelf::pruneRecent() const {
  std::vector<fs::path> recent;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kRecentPrefix) && name.ends_with(kExtension))
      recent.push_back(entry.path());
  }
  if (recent.size() <= static_cast<std::size_t>(kRecentRuns)) return;
  // All paths share one folder and prefix, so this puts the oldest first.
  std::sort(recent.begin(), recent.end());
  // With 7 files, i = 0 and 1 are removed and the newest 5 stay. A file that cannot be removed is
  // passed over.
  for (std::size_t i = 0; i + kRecentRuns < recent.size(); ++i) fs::remove(recent[i], ec);
}
