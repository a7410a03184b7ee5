#pragma once
// Where the game's data files live: $THREEROADS_ASSETS, or the assets/ folder of the source tree
// this binary was built from.
#include <filesystem>
#include <optional>
#include <string>

namespace tr {

std::filesystem::path assetPath(const std::string& relative);
// The whole file, or nullopt with a message naming it in *error.
std::optional<std::string> readAsset(const std::string& relative, std::string* error);

}  // namespace tr
