// SPDX-License-Identifier: MIT
#include "platform/assets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace tr {

namespace {

std::filesystem::path executableDir() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

bool holdsAssets(const std::filesystem::path& dir) {
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir / "cars", ec);
}

// Whether `dir` lies inside `root`.
bool inside(const std::filesystem::path& dir, const std::filesystem::path& root) {
  std::error_code ec;
  const auto d = std::filesystem::weakly_canonical(dir, ec);
  const auto r = std::filesystem::weakly_canonical(root, ec);
  if (ec || r.empty()) return false;
  auto mismatch = std::mismatch(r.begin(), r.end(), d.begin(), d.end());
  return mismatch.first == r.end();
}

// Where the data is when $THREEROADS_ASSETS does not say, looked for once: where the install
// put it, relative to the binary (TR_ASSETS_FROM_BIN, from the configured install folders: the
// games layout's ../share/games/threeroads as well as ../share/threeroads), or unpacked beside it
// (<dir>/assets). Only a binary still in its build tree falls back on the source tree it was
// built from: an installed one never reads it.
std::filesystem::path findRoot() {
  const std::filesystem::path exe = executableDir();
  std::vector<std::filesystem::path> tried;
  if (!exe.empty()) {
    tried = {(exe / TR_ASSETS_FROM_BIN).lexically_normal(), exe / "assets"};
  }
  if (exe.empty() || inside(exe, TR_BUILD_DIR)) tried.emplace_back(TR_ASSETS_DIR);
  for (const auto& dir : tried) {
    if (holdsAssets(dir)) return dir;
  }
  std::string list;
  for (const auto& dir : tried) list += (list.empty() ? "" : ", ") + dir.string();
  log::error("the game's data files were not found (looked in " + list +
             "); set THREEROADS_ASSETS to their folder");
  return tried.front();
}

}  // namespace

std::filesystem::path assetRoot() {
  // The variable is read every time: tests and tools point it elsewhere mid-run.
  const char* env = std::getenv("THREEROADS_ASSETS");
  if (env && *env) return env;
  static const std::filesystem::path found = findRoot();
  return found;
}

std::filesystem::path assetPath(const std::string& relative) {
  return assetRoot() / relative;
}

std::optional<std::string> readAsset(const std::string& relative, std::string* error) {
  return readDataFile(assetPath(relative), kMaxAssetBytes, error);
}

}  // namespace tr
