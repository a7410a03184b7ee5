// SPDX-License-Identifier: MIT
#pragma once
// The display choices the settings screen keeps in the preference store. The settings file
// (graphics.vsync, graphics.frameCap, graphics.renderScale) gives the starting values; once the
// player has chosen on the settings screen, the stored choice wins. Full screen is kept with the
// window's place (window.json), which F11 changes too, and --fullscreen wins for its run.
#include "platform/engine.h"

// `fromSettings` with the stored frame rate and render scale over it; a stored value that
// cannot be read keeps the settings file's, and the log says so.
tr::DisplayChoices storedDisplayChoices(tr::DisplayChoices fromSettings);
// Writes the frame rate and render scale of `choices`; false when the store could not.
bool storeDisplayChoices(const tr::DisplayChoices& choices);
