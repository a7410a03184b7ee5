#pragma once
#include "app/command_line.h"

namespace app {

// Opens the settings and the preference store, builds the engine and the scene catalogue, and
// runs the game headless, or the drive protocol. Returns the process exit code.
int run(const Options& options);

}  // namespace app
