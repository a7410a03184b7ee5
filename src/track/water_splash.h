// SPDX-License-Identifier: MIT
#pragma once
// The splash of the car going into water: a failure zone whose cause is the water, met by the
// car.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

class WaterSplash : public tr::WithSurface<WaterSplash> {
 public:
  static constexpr const char* kType = "WaterSplash";
  tr::Ref<tr::AudioSource> splash;

  void onTriggerEnter(tr::Collider& other) override;
  static void describe(auto& s) { s.field("splash", &WaterSplash::splash); }

 private:
  double last_ = -1e9;
};
