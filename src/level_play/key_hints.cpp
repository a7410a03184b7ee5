// SPDX-License-Identifier: MIT
#include "level_play/key_hints.h"

#include <string>

#include "platform/prefs.h"
#include "run_state/pref_keys.h"

namespace {

// "J" or "J/K" for an action's keys, "-" for none.
std::string keysOf(const tr::KeyBindings& b, tr::Action a) {
  std::string out;
  for (const auto& k : b.keys(a)) {
    if (!k) continue;
    out += (out.empty() ? "" : "/") + tr::keyLabel(*k);
  }
  return out.empty() ? "-" : out;
}

}  // namespace

void KeyHints::start() {
  const bool show =
      !engine().application().isPhone() && tr::Prefs::getInt(pref::kKeyHintsSeen) == 0;
  tr::setActive(line.get(), show);
  if (!show) {
    setEnabled(false);
    return;
  }
  const tr::KeyBindings& b = engine().input().bindings();
  tr::Text* t = text.get();
  if (!t || b == tr::KeyBindings::defaults()) return;
  using tr::Action;
  t->text = keysOf(b, Action::SteerLeft) + " " + keysOf(b, Action::SteerRight) + "  steer     " +
            keysOf(b, Action::Throttle) + " " + keysOf(b, Action::Brake) + "  drive     " +
            keysOf(b, Action::Handbrake) + "  hand brake     " + keysOf(b, Action::Reverse) +
            "  reverse     " + keysOf(b, Action::Headlights) + "  lights     " +
            keysOf(b, Action::Recover) + "  back on the road     Esc " + keysOf(b, Action::Pause) +
            "  pause";
}

void KeyHints::update() {
  shown_ += engine().time().deltaTime;
  if (shown_ < seconds) return;
  tr::setActive(line.get(), false);
  // Seen once to the end, not merely started: a player who quits at once sees them again.
  tr::Prefs::setInt(pref::kKeyHintsSeen, 1);
  setEnabled(false);
}
