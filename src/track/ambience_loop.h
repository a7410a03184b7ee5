// SPDX-License-Identifier: MIT
#pragma once
// A sound the place makes (the wind on the mountain, the city's hum, the fields): it plays with
// sound effects on while the game runs, and falls away (fading out) while it is paused.
#include "platform/audio.h"
#include "platform/engine.h"

class AmbienceLoop : public tr::WithSurface<AmbienceLoop> {
 public:
  static constexpr const char* kType = "AmbienceLoop";

  tr::Ref<tr::AudioSource> source;

  void update() override;
  static void describe(auto& s) { s.field("source", &AmbienceLoop::source); }
};
