// SPDX-License-Identifier: MIT
#pragma once
// Reading the data files the game is given (settings, level and tuning files): only regular
// files, and only up to a size no such file comes near, so that a device node or a huge file
// can neither hang the game nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

constexpr std::size_t kMaxSettingsBytes = 1u << 20;  // 1 MiB
constexpr std::size_t kMaxAssetBytes = 16u << 20;    // 16 MiB: a level's geometry data, say

// The whole file; nullopt with a message naming it in *error when it is missing, is not a
// regular file, is larger than `maxBytes` or cannot be read.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string* error);

// The game's own files in its state folder (the event log, the crash-report index) are opened only
// as regular files reached without a symbolic link: a FIFO, a device or a link put in their place
// can neither hold the game nor send what it writes elsewhere.

// Opens `path` to append to, creating it (mode 0600); -1, with a message naming it in *error,
// when it cannot be opened or is not such a file.
int openRegularForAppend(const std::filesystem::path& path, std::string* error);

// Hands each line of such a file to `line`, without its line feed. A line longer than
// `maxLineBytes` is never held whole: it is skipped and counted. A missing file reads as empty.
struct LineScan {
  bool refused = false;  // the file is there but is not one to read; `error` says why
  int overlongLines = 0;
  std::string error;
};
// Writes `bytes` to `path` whole or not at all: to a temporary file beside it, synced, then
// renamed over it, so that a full disk or a crash mid-write leaves the old file as it was.
// False, with a message naming the file in *error, when it cannot be written.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error);

LineScan scanLines(const std::filesystem::path& path, std::size_t maxLineBytes,
                   const std::function<void(std::string_view)>& line);

}  // namespace tr
