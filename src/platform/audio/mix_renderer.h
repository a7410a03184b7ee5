// SPDX-License-Identifier: MIT
#pragma once
// The audio thread's side of the mixer: each voice's place in its clip or its engine's state,
// the effects and music buses, the music's ducking under important sounds, and the master bus
// with its headroom and limiter. Voices come and go with the snapshots; one that goes fades out
// (music slowly, so screens crossfade) instead of stopping on a click. Nothing here allocates.
#include <array>

#include "platform/audio/limiter.h"
#include "platform/audio/snapshot.h"

namespace tr::audio {

class MixRenderer {
 public:
  static constexpr int kMaxStates = 64;
  static constexpr int kChunk = 256;                  // frames rendered at a time
  static constexpr float kCeiling = 0.8414f;          // −1.5 dBFS
  static constexpr float kHeadroom = 0.7f;            // the buses' sum, before the limiter
  static constexpr float kMusicFadeSeconds = 0.8f;    // a piece's fade in and out
  static constexpr float kEffectFadeSeconds = 0.01f;  // a loop's, and a cut-off sound's
  static constexpr float kDuckedMusic = 0.35f;        // the music's gain under important sounds

  explicit MixRenderer(float sampleRate);
  void setSnapshot(const MixSnapshot& snapshot);
  // Renders `frames` interleaved stereo frames into `out`.
  void render(float* out, int frames);
  int sounding() const;  // voices with a state (playing or fading out)
  float duck() const { return duck_; }

 private:
  struct State {
    std::uint64_t id = 0;  // 0: free
    VoiceParams params;
    bool seen = false;   // in the latest snapshot
    bool ended = false;  // a one-shot ran out
    double position = 0.0;
    float left = 0.f, right = 0.f, pitch = 1.f;
    float fade = 0.f;
    float low = 0.f;  // the air's low-pass
    EngineVoice engine;
  };
  void adopt(const MixSnapshot& snapshot);
  State* claim(const VoiceParams& p);
  void start(State& s, const VoiceParams& p);
  // Mono samples of the voice into `mono`; false once a one-shot has nothing left.
  bool voice(State& s, float* mono, int frames);
  void renderChunk(float* out, int frames);

  float rate_;
  MixSnapshot snapshot_;
  std::uint64_t adopted_ = ~0ull;
  std::array<State, kMaxStates> states_;
  std::array<float, kChunk> mono_{};
  std::array<float, 2 * kChunk> effects_{}, music_{};
  float duck_ = 1.f;
  float master_ = 1.f, musicGain_ = 1.f, effectsGain_ = 1.f;
  Limiter limiter_;
  std::uint32_t seeds_ = 1;
};

}  // namespace tr::audio
