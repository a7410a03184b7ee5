// SPDX-License-Identifier: MIT
#pragma once
// The phone's touch controls on a desktop: out of the way of a player on keys or a pad, there
// for one who clicks or touches the screen.
#include "platform/engine.h"

class TouchControlsReveal : public tr::WithSurface<TouchControlsReveal> {
 public:
  static constexpr const char* kType = "TouchControlsReveal";

  // Holds every touch control; the controls' own switches (which steering, which pedals) are
  // left as the game sets them.
  tr::ObjectRef controls;

  // On the phone profile the controls always show. On the desktop they start hidden, show from
  // the first click or touch and hide again at the next key or pad use.
  void start() override;
  void update() override;

  static void describe(auto& s) { s.field("controls", &TouchControlsReveal::controls); }
};
