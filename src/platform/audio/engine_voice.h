// SPDX-License-Identifier: MIT
#pragma once
// The engine's voice: additive synthesis of the orders of the engine's cycle, each one faded out
// before it nears the top of the band so nothing aliases, shaped by the car's exhaust and
// intake resonances and by the load; firing-pulsed intake noise, a turbo's whistle and blow-off,
// a supercharger's whine; the dip of a gear change, the bounce off the rev limiter and the
// unsteadiness of the idle. Every parameter glides between control blocks, so the sound has no
// steps in it.
#include <array>
#include <cstdint>

#include "platform/audio.h"
#include "platform/audio/dsp.h"

namespace tr::audio {

struct EngineInputs {
  EngineCharacter character;
  float rpm = 900.f;
  float idleRpm = 900.f;
  float limiterRpm = 6500.f;
  float load = 0.f;
  int gear = 1;
  int maxOrders = 96;  // fewer for engines heard from afar
};

class EngineVoice {
 public:
  static constexpr int kMaxOrders = 96;
  static constexpr int kControlBlock = 128;  // samples between parameter updates
  static constexpr int kLanes = 8;           // orders summed side by side

  void reset(const EngineInputs& in, std::uint32_t seed, float sampleRate);
  // Adds `n` samples of the voice at its own level to `out`.
  void render(const EngineInputs& in, float* out, int n);
  // The firing frequency now sounding (the cylinders' pulses a second).
  float firingHz() const;

 private:
  void control(const EngineInputs& in);  // once a control block
  void shapeOrders(const EngineInputs& in, float cycleHz, float load, float level);

  float rate_ = 44100.f;
  Noise noise_;
  // Glided state.
  float rpm_ = 900.f;
  float load_ = 0.f;
  float spool_ = 0.f;
  float blowOff_ = 0.f;
  float jitter_ = 0.f, jitterSlow_ = 0.f;
  float shiftTime_ = 1.f;  // seconds since the last gear change
  float limiterPhase_ = 0.f;
  float limiterDepth_ = 0.f;
  int gear_ = 1;
  int cylinders_ = 4;
  float prevLoad_ = 0.f;  // the throttle asked for at the last control block
  float step_ = 0.f;      // the engine's cycle, in cycles a sample

  // Per sample. Every order is a phasor turned by its own angle each sample (independent of the
  // others, so the orders are summed in lanes); its amplitude ramps to a new target each block.
  int orders_ = 0;       // orders sounding (the rest are silent)
  int blockOrders_ = 0;  // orders summed in this block: those sounding and those fading out
  int counter_ = 0;      // samples left in this control block
  std::array<float, kMaxOrders> re_{}, im_{}, turnRe_{}, turnIm_{};
  std::array<float, kMaxOrders> amp_{}, target_{}, ampDelta_{};
  Phasor whine_, whistle_;
  Ramp whineAmp_, whistleAmp_, noiseAmp_, hissAmp_;
  Svf intake_, exhaust_, hiss_;
};

}  // namespace tr::audio
