// SPDX-License-Identifier: MIT
#include "platform/audio/mix_renderer.h"

#include <algorithm>
#include <cmath>

namespace tr::audio {

namespace {
// Clip samples are divided by this on their way into the mix, so 32767 becomes 1.0.
constexpr float kFullScale = 32767.f;
}  // namespace

MixRenderer::MixRenderer(float sampleRate) : rate_(sampleRate), limiter_(kCeiling, sampleRate) {}

// Only stores the snapshot. Its voices take effect when the next render adopts them, and only if
// the serial changed; its bus gains are read afresh in each chunk.
void MixRenderer::setSnapshot(const MixSnapshot& snapshot) {
  snapshot_ = snapshot;
}

// A one-shot that has ended still counts while the snapshot lists it, because its id is kept until
// then.
int MixRenderer::sounding() const {
  return static_cast<int>(
      std::count_if(states_.begin(), states_.end(), [](const State& s) { return s.id != 0; }));
}

void MixRenderer::start(State& s, const VoiceParams& p) {
  s.position = 0.0;
  s.ended = false;
  s.low = 0.f;
  // Pitch and gains begin at their targets, so nothing glides over from the sound that held this
  // state before.
  s.pitch = p.pitch;
  // One-shots start at once (their own attack is in the clip); loops and music fade in.
  const bool fadesIn = p.loop || p.bus == AudioBus::Music || !p.clip;
  s.fade = fadesIn ? 0.f : 1.f;
  s.left = p.left;
  s.right = p.right;
  // The multiplier is odd and the product wraps at 32 bits, so successive starts get different
  // seeds.
  if (!p.clip) s.engine.reset(p.engine, seeds_++ * 2654435761u, rate_);
}

// Finds the voice's state by id, or takes one and starts it. An id of 0 marks a free place, so no
// voice may use it. Null means no place could be had, and the voice is skipped.
MixRenderer::State* MixRenderer::claim(const VoiceParams& p) {
  State* free = nullptr;
  for (State& s : states_) {
    if (s.id == p.id) return &s;
    // The search goes on past the first free place, since the id may still turn up further along.
    if (!free && s.id == 0) free = &s;
  }
  if (!free) {
    // Full: the quietest voice that is already leaving gives up its place.
    for (State& s : states_) {
      if (!s.seen && (!free || s.fade < free->fade)) free = &s;
    }
  }
  if (!free) return nullptr;
  free->id = p.id;
  free->params = p;
  start(*free, p);
  return free;
}

void MixRenderer::adopt(const MixSnapshot& snap) {
  // Rendering again with the same serial must not restart or re-mark anything.
  if (snap.serial == adopted_) return;
  adopted_ = snap.serial;
  for (State& s : states_) s.seen = false;
  for (int i = 0; i < snap.count; ++i) {
    const VoiceParams& p = snap.voices[static_cast<std::size_t>(i)];
    State* s = claim(p);
    if (!s) continue;
    // A known id with a new play count or clip starts over. A state just claimed already holds
    // these params, so it isn't started twice.
    if (s->params.plays != p.plays || s->params.clip != p.clip) start(*s, p);
    s->params = p;
    s->seen = true;
  }
}

bool MixRenderer::voice(State& s, float* mono, int frames) {
  const VoiceParams& p = s.params;
  std::fill(mono, mono + frames, 0.f);
  if (!p.clip) {
    s.engine.render(p.engine, mono, frames);
    return true;
  }
  const auto& data = p.clip->samples;
  const double size = static_cast<double>(data.size());
  if (s.ended || data.empty()) return false;
  // The pitch glides to its new value over the chunk.
  const float step = (p.pitch - s.pitch) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    if (s.position >= size) {
      if (!p.loop) {
        // The rest of the buffer stays at zero and this chunk is still mixed; the next call
        // reports the end.
        s.ended = true;
        break;
      }
      s.position = std::fmod(s.position, size);
    }
    const auto at = static_cast<std::size_t>(s.position);
    // The last sample blends towards the first in a loop and towards silence in a one-shot. With 4
    // samples at position 3.5, a loop gives half of data[3] plus half of data[0], a one-shot half
    // of data[3].
    const auto next = at + 1 < data.size() ? at + 1 : p.loop ? 0 : at;
    const float frac = static_cast<float>(s.position - static_cast<double>(at));
    const float a = data[at], b = next == at && !p.loop ? 0.f : data[next];
    mono[i] = (a + (b - a) * frac) * (1.f / kFullScale);
    s.pitch += step;
    // A negative pitch holds the place, as the position must not fall below zero.
    s.position += std::max(s.pitch, 0.f);
  }
  return true;
}

void MixRenderer::renderChunk(float* out, int frames) {
  std::fill(effects_.begin(), effects_.begin() + 2 * frames, 0.f);
  std::fill(music_.begin(), music_.begin() + 2 * frames, 0.f);
  bool important = false;
  const float n = static_cast<float>(frames);
  for (State& s : states_) {
    if (s.id == 0) continue;
    const VoiceParams& p = s.params;
    const bool isMusic = p.bus == AudioBus::Music;
    const float fadeSeconds = isMusic ? kMusicFadeSeconds : kEffectFadeSeconds;
    const float fadeStep = 1.f / (fadeSeconds * rate_);
    // A voice that left fades out, unless it is a one-shot with nothing left to say.
    if (!s.seen && (s.ended || s.fade <= 0.f)) {
      s.id = 0;
      continue;
    }
    const bool alive = voice(s, mono_.data(), frames);
    if (!alive) {
      // While the snapshot still lists an ended one-shot, its state stays, so the same play isn't
      // claimed and started again.
      if (!s.seen) s.id = 0;
      continue;
    }
    if (p.ducks && s.seen) important = true;
    // The air's low-pass, for sounds from afar.
    if (p.cutoffHz > 0.f) {
      const float a = 1.f - std::exp(-kTwoPi * p.cutoffHz / rate_);
      for (int i = 0; i < frames; ++i) mono_[i] = s.low += a * (mono_[i] - s.low);
    }
    // Gains and the fade move in straight lines over the chunk.
    const float fadeTo = s.seen ? 1.f : 0.f;
    // At 44.1 kHz an effect's fade lasts 441 frames, so full chunks of 256 take it from 1 to about
    // 0.42, then to 0.
    const float fadeEnd = fadeTo > s.fade ? std::min(fadeTo, s.fade + fadeStep * n)
                                          : std::max(fadeTo, s.fade - fadeStep * n);
    const float dl = (p.left - s.left) / n, dr = (p.right - s.right) / n;
    const float df = (fadeEnd - s.fade) / n;
    float left = s.left, right = s.right, fade = s.fade;
    float* bus = isMusic ? music_.data() : effects_.data();
    for (int i = 0; i < frames; ++i) {
      fade += df;
      left += dl;
      right += dr;
      const float v = mono_[i] * fade;
      bus[2 * i] += v * left;
      bus[2 * i + 1] += v * right;
    }
    s.left = p.left;
    s.right = p.right;
    s.fade = fadeEnd;
  }

  // The music steps back quickly under an important sound and returns slowly after it.
  const float duckTo = important ? kDuckedMusic : 1.f;
  const float duckRate = approach(n / rate_, important ? 0.05f : 0.6f);
  const float duckEnd = duck_ + (duckTo - duck_) * duckRate;
  const float masterEnd = snapshot_.enabled ? std::max(snapshot_.master, 0.f) : 0.f;
  const float musicEnd = std::max(snapshot_.music, 0.f),
              effectsEnd = std::max(snapshot_.effects, 0.f);
  for (int i = 0; i < frames; ++i) {
    // Reaches exactly 1 on the last frame, so the next chunk carries on from the stored end values
    // without a jump.
    const float t = static_cast<float>(i + 1) / n;
    const float duck = duck_ + (duckEnd - duck_) * t;
    const float master = (master_ + (masterEnd - master_) * t) * kHeadroom;
    const float music = (musicGain_ + (musicEnd - musicGain_) * t) * duck;
    const float effects = effectsGain_ + (effectsEnd - effectsGain_) * t;
    for (int c = 0; c < 2; ++c) {
      out[2 * i + c] = (effects_[2 * i + c] * effects + music_[2 * i + c] * music) * master;
    }
  }
  duck_ = duckEnd;
  master_ = masterEnd;
  musicGain_ = musicEnd;
  effectsGain_ = effectsEnd;
  limiter_.process(out, frames);
}

void MixRenderer::render(float* out, int frames) {
  adopt(snapshot_);
  // The scratch buffers hold one chunk, so 600 frames go as 256, 256 and 88.
  for (int done = 0; done < frames; done += kChunk) {
    renderChunk(out + 2 * done, std::min(kChunk, frames - done));
  }
}

}  // namespace tr::audio
