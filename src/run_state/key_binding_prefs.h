// SPDX-License-Identifier: MIT
#pragma once
// The player's key bindings in the preference store, one text per action (pref_keys.h).
#include <string>

#include "platform/engine.h"

// The stored bindings; an action kept in a form that cannot be read takes its default keys
// (short of keys another action now holds), and the log says which.
tr::KeyBindings loadKeyBindings();
// Writes every action's keys; false when the store could not take them (it keeps trying).
bool saveKeyBindings(const tr::KeyBindings& bindings);
std::string keyBindingPrefKey(tr::Action action);
