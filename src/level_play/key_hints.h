// SPDX-License-Identifier: MIT
#pragma once
// A desktop player's first level shows, for its first seconds of play, a line naming the keys
// that drive; after that the player knows them and it never shows again.
#include "platform/engine.h"
#include "platform/ui.h"

class KeyHints : public tr::WithSurface<KeyHints> {
 public:
  static constexpr const char* kType = "KeyHints";

  tr::ObjectRef line;
  // The line's words; rebound keys are named in place of the default ones it was built with.
  tr::Ref<tr::Text> text;
  float seconds = 8.f;  // of game time: a pause or the help panel holds them

  void start() override;
  void update() override;

  static void describe(auto& s) {
    s.field("line", &KeyHints::line);
    s.field("text", &KeyHints::text);
    s.field("seconds", &KeyHints::seconds);
  }

 private:
  float shown_ = 0.f;
};
