// SPDX-License-Identifier: MIT
#include "track/water_splash.h"

#include "run_state/audio_switches.h"
#include "track/failure_zone.h"

void WaterSplash::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& zone = other.gameObject();
  if (!zone.compareTag("GameOverLayer") || FailureZone::of(zone) != FailCause::Water) return;
  if (!audioSwitches().sound) return;
  // Each of the car's colliders meets the water as it goes in: one splash for them all.
  const double now = engine().time().time;
  if (now - last_ < 1.0) return;
  last_ = now;
  if (tr::AudioSource* s = splash.get()) s->play();
}
