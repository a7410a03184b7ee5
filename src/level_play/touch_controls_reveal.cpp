// SPDX-License-Identifier: MIT
#include "level_play/touch_controls_reveal.h"

void TouchControlsReveal::start() {
  const bool phone = engine().application().isPhone();
  tr::setActive(controls.get(), phone);
  if (phone) setEnabled(false);  // nothing to follow: a phone is touched, always
}

void TouchControlsReveal::update() {
  tr::GameObject* c = controls.get();
  if (!c) return;
  const tr::Input& in = engine().input();
  // A click shows them after the press has found nothing under it: the first click reveals,
  // it does not also press a control the player could not see.
  if (in.pointerPressed()) {
    if (!c->activeSelf()) c->setActive(true);
  } else if (c->activeSelf() && (in.anyKeyDown() || in.padInUse())) {
    c->setActive(false);
  }
}
