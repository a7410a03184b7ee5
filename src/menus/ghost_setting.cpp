// SPDX-License-Identifier: MIT
#include "menus/ghost_setting.h"

#include "run_state/ghost_switch.h"

// Flips the ghost switch when pressed, then reruns start() to refresh the label.
void GhostSetting::start() {
  if (tr::Text* t = label.get()) t->text = ghostSwitchText();
}

void GhostSetting::ghostSettings() {
  setGhostShown(!ghostShown());
  start();
}
