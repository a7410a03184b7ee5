// SPDX-License-Identifier: MIT
// The car's sounds, mixed late in every frame from what the drive did in its steps: the engine
// and its idle layer, the tyres rolling on each surface and squealing as they slide, the wind,
// the brakes, bumps through the suspension, and what the car hits or scrapes along.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/vehicle.h"

namespace tr {

namespace {

// Keeps a looping sound going at `volume` and `pitch`, stopped while it would be silent.
void loopAt(AudioSource* s, float volume, float pitch) {
  if (!s) return;
  s->volume = volume;
  s->pitch = pitch;
  if (volume > 0.001f) {
    if (!s->isPlaying()) s->play();
  } else if (s->isPlaying()) {
    s->stop();
  }
}

float smoothstep(float x) {
  x = math::clamp01(x);
  return x * x * (3.f - 2.f * x);
}

}  // namespace

void CarController::stopSounds() {
  for (AudioSource* s : {idleSound.get(), idleSound2.get(), crashSound.get(), sounds.squeal.get(),
                         sounds.wind.get(), sounds.brake.get(), sounds.handbrake.get(),
                         sounds.scrape.get(), sounds.bump.get(), sounds.knock.get()}) {
    if (s && s->isPlaying()) s->stop();
  }
  for (auto& r : sounds.roll) {
    if (AudioSource* s = r.get(); s && s->isPlaying()) s->stop();
  }
  if (EngineSound* e = engineSound.get()) e->running = false;
}

void CarController::mixSounds() {
  if (rules && !rules->soundsOn(*this)) {
    stopSounds();
    return;
  }
  const float rev =
      math::clamp01((rpm_ - tuning.idleRpm) / std::max(1.f, tuning.maxRpm - tuning.idleRpm));
  const float load = math::clamp01(std::abs(throttleInput));
  const bool heard = !rules || rules->engineHeard(*this);
  if (EngineSound* e = engineSound.get()) {
    e->character = tuning.sound;
    e->idleRpm = tuning.idleRpm;
    e->limiterRpm = tuning.maxRpm;
    e->rpm = rpm_;
    e->gear = gear_;
    // Out of fuel the engine still turns, but it draws nothing and pulls nothing.
    e->load = fuel && fuel->empty() ? 0.f : load;
    e->running = engineRunning;
    e->volume = heard ? 1.f : 0.f;
  }
  mixRoad(heard);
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

void CarController::mixRoad(bool heard) {
  const float speed = std::abs(forwardVelocity_);
  const float quiet = heard ? 1.f : 0.f;  // paused: the road falls silent with the engine
  // What the wheels roll on, and how hard they slide.
  std::array<float, kGroundKinds> share{};
  float grounded = 0.f, slide = 0.f;
  for (const CarWheel* w : wheels_) {
    if (!w->grounded_) continue;
    grounded += 1.f;
    share[static_cast<std::size_t>(w->surface_)] += 1.f;
    slide = std::max(slide, w->slip_);
  }
  const float rolling = std::pow(math::clamp01(speed / 28.f), 0.8f) * 0.45f;
  for (std::size_t i = 0; i < kGroundKinds; ++i) {
    const float part = grounded > 0.f ? share[i] / grounded : 0.f;
    // Off the road a slide scrubs the surface louder instead of squealing.
    const bool loose = i == static_cast<std::size_t>(Ground::Grass) ||
                       i == static_cast<std::size_t>(Ground::Gravel);
    const float scrub = loose ? 0.5f * smoothstep(slide / 6.f) : 0.f;
    loopAt(sounds.roll[i].get(), quiet * part * std::min(1.f, rolling + scrub),
           std::clamp(0.55f + speed / 25.f, 0.55f, 2.f));
  }
  const float onHard = grounded > 0.f ? 1.f - (share[static_cast<std::size_t>(Ground::Grass)] +
                                               share[static_cast<std::size_t>(Ground::Gravel)]) /
                                                  grounded
                                      : 0.f;
  loopAt(sounds.squeal.get(), quiet * onHard * 0.8f * smoothstep((slide - 1.2f) / 5.f),
         std::clamp(0.85f + 0.03f * slide, 0.85f, 1.25f));
  loopAt(sounds.wind.get(), quiet * 0.4f * std::pow(math::clamp01((speed - 5.f) / 40.f), 1.5f),
         0.8f + speed / 80.f);
  // Brakes squeal faintly as they bring the car to a stop.
  const bool squealing = lastBrake_ > 0.3f && speed > 0.4f && speed < 6.f;
  loopAt(sounds.brake.get(), quiet * (squealing ? 0.25f * lastBrake_ : 0.f), 1.f);
  if (AudioSource* h = sounds.handbrake.get();
      h && heard && handbrakeInput > 0.5f && !handbrakeHeld_) {
    h->volume = 0.7f;
    h->play();
  }
  handbrakeHeld_ = handbrakeInput > 0.5f;
  // A scrape lasts while the car slides along something; it stops soon after the contact does.
  loopAt(sounds.scrape.get(),
         quiet * (scrapeAge_ < 0.1f ? std::min(1.f, scrapeSpeed_ / 12.f) : 0.f),
         0.8f + std::min(scrapeSpeed_, 30.f) / 40.f);
  scrapeAge_ += engine().time().deltaTime;
  if (AudioSource* b = sounds.bump.get(); b && heard && bump_ > 0.15f) {
    b->volume = std::min(1.f, bump_);
    b->pitch = 0.9f + 0.2f * std::min(1.f, bump_);
    b->play();
  }
  bump_ = 0.f;
}

void CarController::impactSound(const Collision& c, float strength, bool hard) {
  if (rules && !rules->soundsOn(*this)) return;
  // A car bouncing along a rail meets it again and again: one knock, unless a harder one follows.
  const double now = engine().time().time;
  if (now - lastImpactAt_ < 0.15 && strength < 1.5f * lastImpact_) return;
  lastImpactAt_ = now;
  lastImpact_ = strength;
  const std::string clip = rules ? rules->impactClip(*this, c) : std::string();
  if (hard) {
    if (rules && !rules->crashSoundAllowed(*this)) return;
    if (AudioSource* s = crashSound.get()) {
      if (!clip.empty()) s->clip = clip;
      s->volume = math::clamp01(strength);
      s->play();
    }
  } else if (AudioSource* k = sounds.knock.get()) {
    if (!clip.empty()) k->clip = clip;
    k->volume = math::clamp01(strength);
    k->play();
  }
}

void CarController::scrapeSound(const Collision& c) {
  const Vec3 along = c.relativeVelocity - c.normal * glm::dot(c.relativeVelocity, c.normal);
  const float speed = glm::length(along);
  if (speed < 1.5f) return;
  scrapeSpeed_ = speed;
  scrapeAge_ = 0.f;
}

}  // namespace tr
