// SPDX-License-Identifier: MIT
#pragma once
// The game's version, from the build's project version: the one source for --version, the
// credits screen and the crash reports.
namespace tr {

const char* gameVersion();

}  // namespace tr
