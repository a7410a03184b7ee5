// SPDX-License-Identifier: MIT
#pragma once
// The player's switch of the best run's ghost ("GhostCar": 0 shown, as a fresh install has it,
// 1 hidden), set in the settings and on the pause menu.

bool ghostShown();
void setGhostShown(bool shown);
// The switch's words: "GHOST CAR: ON" or "GHOST CAR: OFF".
const char* ghostSwitchText();
