// SPDX-License-Identifier: MIT
#include "platform/audio/engine_voice.h"

#include <gtest/gtest.h>

#include <functional>

#include "../../support/sound_analysis.h"
#include "platform/vehicle.h"

namespace {

using tr::audio::EngineInputs;
using tr::audio::EngineVoice;

tr::EngineCharacter carSound(int index) {
  const tr::LoadedTuning t = tr::loadCarTuning(index);
  EXPECT_EQ(t.error, "") << "car " << index;
  return t.tuning.sound;
}

// Renders `seconds` of the voice, the inputs set by `script(t)` before every 64 samples.
std::vector<float> render(const tr::EngineCharacter& c, float seconds,
                          const std::function<void(float, EngineInputs&)>& script) {
  EngineInputs in;
  in.character = c;
  script(0.f, in);
  EngineVoice v;
  v.reset(in, 7, 44100.f);
  std::vector<float> out(static_cast<std::size_t>(seconds * 44100.f), 0.f);
  for (std::size_t at = 0; at < out.size(); at += 64) {
    script(static_cast<float>(at) / 44100.f, in);
    v.render(in, out.data() + at, static_cast<int>(std::min<std::size_t>(64, out.size() - at)));
  }
  return out;
}

std::vector<float> steady(const tr::EngineCharacter& c, float rpm, float load,
                          float seconds = 0.6f) {
  return render(c, seconds, [&](float, EngineInputs& in) {
    in.rpm = rpm;
    in.load = load;
  });
}

// Levels in 10 ms windows over [from, to) seconds.
std::vector<float> envelope(const std::vector<float>& s, float from, float to) {
  std::vector<float> out;
  for (auto at = std::size_t(from * 44100.f); at + 441 <= std::size_t(to * 44100.f); at += 441)
    out.push_back(test::rms(s, at, at + 441));
  return out;
}

float spread(const std::vector<float>& levels) {
  const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
  return *hi / std::max(*lo, 1e-6f);
}

}  // namespace

TEST(EngineVoice, ItsFiringFrequencyFollowsTheRevsForEveryCar) {
  for (int car = 0; car < 5; ++car) {
    const tr::EngineCharacter c = carSound(car);
    for (float rpm : {1200.f, 2500.f, 4000.f, 6000.f}) {
      const auto s = steady(c, rpm, 0.5f);
      const float expected = float(c.cylinders) * rpm / 120.f;
      EXPECT_NEAR(test::harmonicPitch(s, 8820, 26460, 0.8f * expected, 1.25f * expected) / expected,
                  1.f, 0.02f)
          << "car " << car << " at " << rpm << " rpm";
    }
  }
}

TEST(EngineVoice, ASweepThroughTheGearsIsSmoothAndBandLimited) {
  for (int car = 0; car < 5; ++car) {
    const tr::EngineCharacter c = carSound(car);
    const tr::CarTuning t = tr::loadCarTuning(car).tuning;
    // Full throttle from idle to the limiter in each of three gears, a lift at every change.
    const auto s = render(c, 6.f, [&](float time, EngineInputs& in) {
      const float inGear = std::fmod(time, 2.f) / 2.f;
      in.gear = 1 + static_cast<int>(time / 2.f);
      in.rpm = t.idleRpm + (t.maxRpm - t.idleRpm) * inGear;
      in.idleRpm = t.idleRpm;
      in.limiterRpm = t.maxRpm;
      in.load = inGear < 0.97f ? 1.f : 0.f;
    });
    EXPECT_EQ(test::jumps(s, 0, s.size()), 0) << "car " << car;
    // Even turned up until its peaks reach full scale, at most a handful of steps.
    const float gain = 1.f / test::peak(s);
    EXPECT_LT(test::jumps(s, 0, s.size(), 0.3f / gain), 5) << "car " << car;
    // Band-limited: the steps are small for the loudness, as in a sound whose energy lies well
    // below 3 kHz; a naive sawtooth at these pitches has steps as large as its swing.
    std::vector<float> steps(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps[i] = s[i] - s[i - 1];
    EXPECT_LT(test::rms(steps) / test::rms(s), 0.4f) << "car " << car;
  }
}

TEST(EngineVoice, TheFiveCarsSoundDifferent) {
  // Each car's spectrum over the first 32 orders of its cycle, at the same revs and load.
  std::vector<std::vector<float>> profiles;
  for (int car = 0; car < 5; ++car) {
    const auto s = steady(carSound(car), 3000.f, 0.6f);
    std::vector<float> p;
    float total = 0.f;
    for (int k = 1; k <= 32; ++k) {
      p.push_back(test::magnitudeAt(s, 8820, 26460, float(k) * 25.f));
      total += p.back();
    }
    for (float& v : p) v /= total;
    profiles.push_back(p);
  }
  for (int a = 0; a < 5; ++a) {
    for (int b = a + 1; b < 5; ++b) {
      float distance = 0.f;
      for (int k = 0; k < 32; ++k) distance += std::fabs(profiles[a][k] - profiles[b][k]);
      EXPECT_GT(distance, 0.4f) << "cars " << a << " and " << b;
    }
  }
}

TEST(EngineVoice, AGearChangeDipsAndTheLimiterBounces) {
  const tr::EngineCharacter c = carSound(0);
  // Upshift at 0.5 s: the revs fall and the engine goes quiet for a moment.
  const auto shift = render(c, 1.2f, [](float time, EngineInputs& in) {
    in.gear = time < 0.5f ? 1 : 2;
    in.rpm = time < 0.5f ? 5500.f : 3600.f;
    in.load = 1.f;
  });
  const float before = test::rms(shift, 13230, 22050);
  EXPECT_LT(test::rms(shift, 24700, 28700), 0.75f * before);
  EXPECT_GT(test::rms(shift, 44100, 52920), 0.7f * before) << "pulling again";

  // Held at the limiter under load the level bounces; just below it, it holds.
  EXPECT_GT(spread(envelope(steady(c, 6500.f, 1.f, 1.f), 0.3f, 1.f)), 2.5f);
  EXPECT_LT(spread(envelope(steady(c, 5800.f, 1.f, 1.f), 0.3f, 1.f)), 1.6f);
  EXPECT_LT(spread(envelope(steady(c, 6500.f, 0.f, 1.f), 0.3f, 1.f)), 1.6f) << "no load, no cut";
}

TEST(EngineVoice, ARoughEngineHuntsAtIdleAndATurboBlowsOff) {
  tr::EngineCharacter smooth = carSound(1), rough = smooth;
  smooth.roughness = 0.f;
  rough.roughness = 1.f;
  auto wander = [](const tr::EngineCharacter& c) {
    const auto s = steady(c, 900.f, 0.f, 3.f);
    std::vector<float> levels;  // 100 ms windows: a few engine cycles each
    for (std::size_t at = 22050; at + 4410 <= s.size(); at += 4410)
      levels.push_back(test::rms(s, at, at + 4410));
    return spread(levels);
  };
  EXPECT_GT(wander(rough), wander(smooth) + 0.1f);

  // A lift after full boost: a hiss around 3 kHz that the same engine without a turbo lacks.
  tr::EngineCharacter turbo = carSound(3), plain = turbo;
  plain.turbo = 0.f;
  auto lift = [](const tr::EngineCharacter& c) {
    const auto s = render(c, 3.f, [](float time, EngineInputs& in) {
      in.rpm = 5000.f;
      in.load = time < 2.5f ? 1.f : 0.f;
    });
    return test::magnitudeAt(s, 111000, 119000, 3200.f);
  };
  EXPECT_GT(lift(turbo), 3.f * lift(plain));
}
