#include "level_play/key_hints.h"

#include "platform/prefs.h"
#include "run_state/pref_keys.h"

void KeyHints::start() {
  const bool show =
      !engine().application().isPhone() && tr::Prefs::getInt(pref::kKeyHintsSeen) == 0;
  tr::setActive(line.get(), show);
  if (!show) setEnabled(false);
}

void KeyHints::update() {
  shown_ += engine().time().deltaTime;
  if (shown_ < seconds) return;
  tr::setActive(line.get(), false);
  // Seen once to the end, not merely started: a player who quits at once sees them again.
  tr::Prefs::setInt(pref::kKeyHintsSeen, 1);
  setEnabled(false);
}
