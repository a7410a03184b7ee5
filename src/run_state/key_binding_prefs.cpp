// SPDX-License-Identifier: MIT
#include "run_state/key_binding_prefs.h"

#include <array>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"

// Moves the player's key bindings between the preference store and tr::KeyBindings, one text per
// action. Loading and saving build the key through the same function, so a text is looked for
// where it was written.
std::string keyBindingPrefKey(tr::Action action) {
  return std::string(pref::kKeyBindingPrefix) + std::string(tr::actionName(action));
}

tr::KeyBindings loadKeyBindings() {
  std::array<std::string, tr::kActionCount> texts;
  for (int a = 0; a < tr::kActionCount; ++a) {
    texts[static_cast<std::size_t>(a)] = tr::Prefs::getString(keyBindingPrefKey(tr::Action(a)));
  }
  std::vector<std::string> problems;
  tr::KeyBindings b = tr::bindingsFromTexts(texts, &problems);
  for (const std::string& p : problems) tr::log::warn(p);
  return b;
}

bool saveKeyBindings(const tr::KeyBindings& bindings) {
  bool ok = true;
  for (int a = 0; a < tr::kActionCount; ++a) {
    const auto action = static_cast<tr::Action>(a);
    // The write stands left of && so that one failure does not short-circuit the writes after it.
    ok = tr::Prefs::setString(keyBindingPrefKey(action), tr::keysText(bindings.keys(action))) && ok;
  }
  return ok;
}
