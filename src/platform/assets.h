// SPDX-License-Identifier: MIT
#pragma once
// Where the game's data files live: $THREEROADS_ASSETS; else where the install put them beside
// the binary (<prefix>/share/threeroads, or share/games/threeroads in the games layout) or
// unpacked (<dir>/assets); else, for a binary in its build tree only, the source tree's assets/.
#include <filesystem>
#include <optional>
#include <string>

namespace tr {

std::filesystem::path assetRoot();
std::filesystem::path assetPath(const std::string& relative);
// The whole file, or nullopt with a message naming it in *error (also for a file that is not a
// regular one, or is larger than any data file of ours: see files.h).
std::optional<std::string> readAsset(const std::string& relative, std::string* error);

}  // namespace tr
