// SPDX-License-Identifier: MIT
#include "track/motion_sound.h"

#include <algorithm>
#include <cmath>

#include "run_state/audio_switches.h"
#include "run_state/run_state.h"

// Each frame turns the distance moved into a smoothed speed, and the engine's gear, revs and load
// and the roll's volume and pitch all derive from it. Muting only zeroes volumes, so the speed
// keeps being tracked.
void MotionSound::update() {
  const float dt = engine().time().deltaTime;
  const tr::Vec3 at = transform().position();
  if (dt > 0.f && seen_) {
    const float measured = glm::length(at - last_) / dt;
    // A jump (a placement) is not a speed.
    if (measured < 80.f) speed_ += (measured - speed_) * std::min(1.f, dt * 6.f);
  }
  last_ = at;
  seen_ = true;
  const bool heard = audioSwitches().sound && !runState().game_is_paused && dt > 0.f;
  // With gearSpeed 9, a speed of 20 gives gear 3 with 2/9 of its span used, so the revs sit about
  // 0.42 of the way from idle to limiter.
  if (tr::EngineSound* e = engineSound.get()) {
    // Gears of equal speed spans: the revs climb through each and drop at the change.
    const int gear = 1 + std::min(4, static_cast<int>(speed_ / gearSpeed));
    // Fifth gear has no change above it, so it spans two gear widths and then holds.
    const float inGear = gear == 5 ? std::min(1.f, (speed_ - 4.f * gearSpeed) / (2.f * gearSpeed))
                                   : std::fmod(speed_, gearSpeed) / gearSpeed;
    const float moving = std::min(1.f, speed_ / 1.5f);
    e->gear = gear;
    e->rpm = e->idleRpm + moving * (0.3f + 0.55f * inGear) * (e->limiterRpm - e->idleRpm);
    e->load = 0.15f + 0.45f * moving;
    e->running = true;
    e->volume = heard ? 1.f : 0.f;
  }
  if (tr::AudioSource* r = roll.get()) {
    r->volume = heard ? std::min(1.f, speed_ / rollSpeed) : 0.f;
    r->pitch = std::clamp(0.5f + speed_ / 25.f, 0.5f, 2.f);
    if (r->volume > 0.01f) {
      if (!r->isPlaying()) r->play();
    } else if (r->isPlaying()) {
      r->stop();
    }
  }
}
