// SPDX-License-Identifier: MIT
#include "platform/audio/engine_voice.h"

#include <algorithm>
#include <cmath>

namespace tr::audio {

namespace {
constexpr float kShiftSeconds = 0.24f;  // the lift of a gear change, off and back on
constexpr float kLimiterHz = 13.f;      // the bounce off the limiter
constexpr float kTopHz = 4200.f;        // no order sounds above this
constexpr float kLowCutHz = 35.f;       // the deepest orders are felt more than heard

const std::array<float, EngineVoice::kMaxOrders>& log2Orders() {
  static const auto table = [] {
    std::array<float, EngineVoice::kMaxOrders> t{};
    for (int k = 0; k < EngineVoice::kMaxOrders; ++k) t[k] = std::log2(static_cast<float>(k + 1));
    return t;
  }();
  return table;
}

// A resonance's weight at `log2f`, a bell over octaves.
float bump(float log2f, float centreHz, float octaves) {
  const float x = (log2f - std::log2(std::max(centreHz, 1.f))) / octaves;
  return std::exp(-x * x);
}

float clampRpm(const EngineInputs& in) {
  return std::clamp(in.rpm, 0.5f * in.idleRpm, 1.02f * std::max(in.limiterRpm, in.idleRpm));
}
}  // namespace

void EngineVoice::reset(const EngineInputs& in, std::uint32_t seed, float sampleRate) {
  *this = EngineVoice{};
  rate_ = sampleRate;
  noise_ = Noise(seed);
  rpm_ = clampRpm(in);
  load_ = clamp01(in.load);
  gear_ = in.gear;
  prevLoad_ = load_;
  // Each order starts at a phase of its own: summed in phase, they would make a spiky wave.
  for (int k = 0; k < kMaxOrders; ++k) {
    const float psi = kPi * (noise_.next() + 1.f);
    re_[k] = std::cos(psi);
    im_[k] = std::sin(psi);
  }
  step_ = rpm_ / 120.f / rate_;
  turnRe_.fill(1.f);
}

float EngineVoice::firingHz() const {
  return step_ * rate_ * static_cast<float>(cylinders_);
}

void EngineVoice::control(const EngineInputs& in) {
  const float dt = static_cast<float>(kControlBlock) / rate_;
  const EngineCharacter& ch = in.character;
  cylinders_ = std::clamp(ch.cylinders, 1, 16);
  const float idle = std::max(in.idleRpm, 100.f);
  const float limiter = std::max(in.limiterRpm, idle + 100.f);

  // A change between forward gears lifts the throttle for a moment.
  if (in.gear != gear_) {
    if (gear_ > 0 && in.gear > 0) shiftTime_ = 0.f;
    gear_ = in.gear;
  }
  shiftTime_ += dt;
  const float dip = shiftTime_ < kShiftSeconds ? std::sin(kPi * shiftTime_ / kShiftSeconds) : 0.f;

  const float wantLoad = clamp01(in.load);
  rpm_ += (clampRpm(in) - rpm_) * approach(dt, 0.05f);
  load_ += (wantLoad - load_) * approach(dt, wantLoad > load_ ? 0.05f : 0.09f);
  const float load = load_ * (1.f - 0.85f * dip);
  const float rpmShare = clamp01((rpm_ - idle) / (limiter - idle));

  // The idle hunts: a slow random wander of the revs and the loudness, gone by mid revs.
  const float rough = clamp01(ch.roughness) * clamp01(1.f - (rpm_ - idle) / 1500.f);
  jitter_ += (noise_.next() - jitter_) * approach(dt, 0.02f);
  jitterSlow_ += (jitter_ - jitterSlow_) * approach(dt, 0.07f);
  const float wander = std::clamp(jitterSlow_ * 10.f, -1.f, 1.f);

  // Held at the limiter under load, the ignition cuts and catches, a dozen times a second.
  const bool limiting = rpm_ >= limiter - 60.f && load_ > 0.4f;
  limiterDepth_ += ((limiting ? 1.f : 0.f) - limiterDepth_) * approach(dt, 0.03f);
  limiterPhase_ = std::fmod(limiterPhase_ + dt * kLimiterHz, 1.f);
  const float bounce = 0.5f - 0.5f * std::cos(kTwoPi * limiterPhase_);
  const float cut = limiterDepth_ * bounce * bounce;

  const float rpm = rpm_ * (1.f + 0.04f * rough * wander) * (1.f - 0.03f * cut);
  const float cycleHz = rpm / 120.f;
  step_ = cycleHz / rate_;

  const float level = std::max(ch.loudness, 0.f) * (0.03f + 0.06f * load + 0.02f * rpmShare) *
                      (1.f - 0.35f * dip) * (1.f - 0.6f * cut) * (1.f + 0.25f * rough * wander);
  shapeOrders(in, cycleHz, load, level);

  // Intake roar and exhaust breath: noise, pulsed by the firing.
  intake_.tune(ch.intakeHz * (0.7f + 0.6f * rpmShare), 1.4f, rate_);
  exhaust_.tune(ch.exhaustHz * 2.5f, 0.7f, rate_);
  noiseAmp_.to(level * (0.3f + 1.1f * load), kControlBlock);

  // A turbo spools with load and revs, whistles, and blows off when the throttle lifts.
  const float turbo = clamp01(ch.turbo);
  const float boost = load * std::sqrt(rpmShare);
  spool_ += (boost - spool_) * approach(dt, boost > spool_ ? 0.7f : 0.25f);
  if (turbo > 0.f && prevLoad_ > 0.55f && wantLoad < 0.25f && spool_ > 0.3f) {
    blowOff_ = std::max(blowOff_, spool_);
  }
  prevLoad_ = wantLoad;
  blowOff_ *= std::exp(-dt / 0.22f);
  whistle_.tune((2200.f + 4800.f * spool_) / rate_);
  whistleAmp_.to(turbo * 0.010f * spool_, kControlBlock);
  hiss_.tune(3200.f, 0.9f, rate_);
  hissAmp_.to(turbo * 0.12f * blowOff_, kControlBlock);

  // A supercharger's whine rises with the crank.
  whine_.tune(rpm / 60.f * 3.9f / rate_);
  whineAmp_.to(clamp01(ch.whine) * 0.018f * (0.25f + 0.75f * rpmShare) * (0.4f + 0.6f * load),
               kControlBlock);
}

void EngineVoice::shapeOrders(const EngineInputs& in, float cycleHz, float load, float level) {
  const EngineCharacter& ch = in.character;
  const int n = cylinders_;
  const float top = std::min(kTopHz, 0.2f * rate_);
  const float fade = 0.6f * top;
  const int count = std::clamp(in.maxOrders, 1, kMaxOrders);
  const float uneven = clamp01(ch.unevenness);
  const float tilt = 1.7f - 0.8f * clamp01(ch.brightness) - 0.45f * load;
  const float lowOrders = 0.35f + 0.9f * clamp01(ch.rumble);
  const float log2Cycle = std::log2(std::max(cycleHz, 0.1f));
  const auto& log2k = log2Orders();

  std::array<float, kMaxOrders> weight{};
  float sumSq = 0.f;
  int sounding = 0;
  for (int k = 1; k <= count; ++k) {
    const float f = static_cast<float>(k) * cycleHz;
    if (f >= top) break;
    float w = k % n == 0                         ? 1.f
              : (n % 2 == 0 && k % (n / 2) == 0) ? 0.25f + 0.5f * uneven
                                                 : 0.6f * uneven;
    const float multiple = std::max(1.f, static_cast<float>(k) / static_cast<float>(n));
    w *= std::pow(multiple, -tilt);
    if (k < n) w *= lowOrders;
    const float lf = log2k[k - 1] + log2Cycle;
    w *= 1.f + 2.2f * bump(lf, ch.exhaustHz, 0.6f) +
         (0.3f + 1.6f * load) * bump(lf, ch.intakeHz, 0.7f);
    w *= f * f / (f * f + kLowCutHz * kLowCutHz);
    if (f > fade) w *= 0.5f + 0.5f * std::cos(kPi * (f - fade) / (top - fade));
    weight[k - 1] = w;
    sumSq += w * w;
    sounding = k;
  }
  const float scale = sumSq > 0.f ? level / std::sqrt(0.5f * sumSq) : 0.f;
  // Orders that stop sounding fade to nothing over this block before they are dropped.
  const int span = std::max(orders_, sounding);
  // Whole lanes are turned, so every order turned is tuned and kept at length 1.
  const int tuned = std::min(kMaxOrders, (span + kLanes - 1) / kLanes * kLanes);
  // Each order's turn a sample, from the cycle's by the angle-sum recurrence (in double: a
  // hundred steps of it), and its length set back to 1.
  const double w = 2.0 * 3.14159265358979 * static_cast<double>(step_);
  const double c1 = std::cos(w), s1 = std::sin(w);
  double c = 1.0, s = 0.0;
  const float block = static_cast<float>(kControlBlock);
  for (int k = 0; k < tuned; ++k) {
    const double cn = c * c1 - s * s1;
    s = s * c1 + c * s1;
    c = cn;
    turnRe_[k] = static_cast<float>(c);
    turnIm_[k] = static_cast<float>(s);
    const float length = 1.5f - 0.5f * (re_[k] * re_[k] + im_[k] * im_[k]);
    re_[k] *= length;
    im_[k] *= length;
    amp_[k] = target_[k];
    target_[k] = weight[k] * scale;
    ampDelta_[k] = (target_[k] - amp_[k]) / block;
  }
  blockOrders_ = span;
  orders_ = sounding;
}

void EngineVoice::render(const EngineInputs& in, float* out, int n) {
  for (int i = 0; i < n; ++i) {
    if (counter_ == 0) {
      control(in);
      counter_ = kControlBlock;
    }
    --counter_;
    // Lanes of independent sums, so the compiler can add the orders side by side.
    float lanes[kLanes] = {};
    const int groups = (blockOrders_ + kLanes - 1) / kLanes;  // whole lanes, all tuned
    for (int g = 0; g < groups; ++g) {
      float* re = re_.data() + g * kLanes;
      float* im = im_.data() + g * kLanes;
      const float* tr = turnRe_.data() + g * kLanes;
      const float* ti = turnIm_.data() + g * kLanes;
      float* amp = amp_.data() + g * kLanes;
      const float* delta = ampDelta_.data() + g * kLanes;
      for (int j = 0; j < kLanes; ++j) {
        const float r = re[j] * tr[j] - im[j] * ti[j];
        im[j] = im[j] * tr[j] + re[j] * ti[j];
        re[j] = r;
        lanes[j] += amp[j] * im[j];
        amp[j] += delta[j];
      }
    }
    float sum = 0.f;
    for (float v : lanes) sum += v;
    const float white = noise_.next();
    intake_.process(white);
    exhaust_.process(white);
    hiss_.process(white);
    const float pulse = 0.5f + 0.5f * re_[static_cast<std::size_t>(cylinders_ - 1)];
    sum += noiseAmp_.next() * pulse * pulse * (0.8f * intake_.band() + 0.5f * exhaust_.low());
    sum += hissAmp_.next() * hiss_.band();
    sum += whistleAmp_.next() * whistle_.next() + whineAmp_.next() * whine_.next();
    out[i] += sum;
  }
}

}  // namespace tr::audio
