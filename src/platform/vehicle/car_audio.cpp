// The car's sounds, mixed late in every frame from what the drive did in its steps.
#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace tr {

void CarController::mixSounds() {
  AudioSource* sources[] = {idleSound.get(), idleSound2.get(), crashSound.get()};
  EngineSound* e = engineSound.get();
  if (rules && !rules->soundsOn(*this)) {
    for (AudioSource* s : sources) {
      if (s && s->isPlaying()) s->stop();
    }
    if (e) e->running = false;
    return;
  }
  const float rev =
      math::clamp01((rpm_ - tuning.idleRpm) / std::max(1.f, tuning.maxRpm - tuning.idleRpm));
  const float load = math::clamp01(std::abs(throttleInput));
  if (e) {
    e->character = tuning.sound;
    e->idleRpm = tuning.idleRpm;
    e->limiterRpm = tuning.maxRpm;
    e->rpm = rpm_;
    e->gear = gear_;
    // Out of fuel the engine still turns, but it draws nothing and pulls nothing.
    e->load = fuel && fuel->empty() ? 0.f : load;
    e->running = engineRunning;
    e->volume = !rules || rules->engineHeard(*this) ? 1.f : 0.f;
  }
  AudioSource* idle = idleSound.get();
  AudioSource* idle2 = idleSound2.get();
  if (rules && rules->mixIdle(*this, idle, idle2)) return;
  for (AudioSource* s : {idle, idle2}) {
    if (!s) continue;
    s->pitch = 0.9f + 0.4f * rev;
    s->volume = engineRunning ? (1.f - load) * (1.f - rev) : 0.f;
    if (engineRunning && !s->isPlaying()) s->play();
  }
}

}  // namespace tr
