// SPDX-License-Identifier: MIT
#pragma once
// The sound of something that moves on its own: a traffic car, the bus, the rolling stone. Its
// engine's revs and its roll follow the speed it is seen to move at, heard only with sound
// effects on and the game running.
#include "platform/audio.h"
#include "platform/engine.h"

class MotionSound : public tr::WithSurface<MotionSound> {
 public:
  static constexpr const char* kType = "MotionSound";

  tr::Ref<tr::EngineSound> engineSound;  // revs through gears of `gearSpeed` m/s each
  tr::Ref<tr::AudioSource> roll;         // louder and higher with speed
  float gearSpeed = 9.f;
  float rollSpeed = 18.f;  // m/s at which the roll is at full volume

  float speed() const { return speed_; }
  void update() override;
  static void describe(auto& s) {
    s.field("engineSound", &MotionSound::engineSound);
    s.field("roll", &MotionSound::roll);
    s.property("speed", &MotionSound::speed_);
  }

 private:
  bool seen_ = false;
  tr::Vec3 last_{0.f};
  float speed_ = 0.f;
};
