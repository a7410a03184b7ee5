#pragma once
// Reading the data files the game is given (settings, level and tuning files): only regular
// files, and only up to a size no such file comes near, so that a device node or a huge file
// can neither hang the game nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tr {

constexpr std::size_t kMaxSettingsBytes = 1u << 20;  // 1 MiB
constexpr std::size_t kMaxAssetBytes = 16u << 20;    // 16 MiB: a level's geometry data, say

// The whole file; nullopt with a message naming it in *error when it is missing, is not a
// regular file, is larger than `maxBytes` or cannot be read.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string* error);

}  // namespace tr
