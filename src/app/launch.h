// SPDX-License-Identifier: MIT
#pragma once
#include "app/command_line.h"

namespace tr {
class Engine;
class PreferenceStore;
}  // namespace tr

namespace app {

// The first write the store cannot save gives the player one notice, "progress cannot be saved:
// <reason>" (and a line on stderr); the game goes on. The store must not outlive the engine
// without dropping the listener (its own destructor does).
void tellPlayerOfUnsavedProgress(tr::Engine& engine, tr::PreferenceStore& store);

// Opens the settings and the preference store, builds the engine and the scene catalogue, and
// runs the game headless, or the drive protocol. Returns the process exit code.
int run(const Options& options);

}  // namespace app
