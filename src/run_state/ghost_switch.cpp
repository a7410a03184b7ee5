// SPDX-License-Identifier: MIT
#include "run_state/ghost_switch.h"

#include "platform/prefs.h"
#include "run_state/pref_keys.h"

// Keeps the ghost car switch in the store inverted, 0 for shown, and reads it afresh each time.
bool ghostShown() {
  return tr::Prefs::getInt(pref::kGhostCar) == 0;
}

void setGhostShown(bool shown) {
  tr::Prefs::setInt(pref::kGhostCar, shown ? 0 : 1);
}

const char* ghostSwitchText() {
  return ghostShown() ? "GHOST CAR: ON" : "GHOST CAR: OFF";
}
