// SPDX-License-Identifier: MIT
// The mixer's output recorded over a scripted drive on the test track (idle, full throttle up
// through the gears, a cruise, a hand-brake skid, a crash into the wall), checked for what a
// listener would hear: nothing clips, the engine is smooth and its pitch follows the revs, and
// the crash stands out of the cruise.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/sound_analysis.h"
#include "../support/test_track.h"
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/vehicle.h"

namespace {

enum class Phase { Idle, Accelerate, Cruise, Skid, Crash };

struct Moment {
  std::size_t frame;  // the first stereo frame mixed after this game frame
  float rpm;
  int gear;
  Phase phase;
};

struct DriveRecording : test::TrackFixture {
  static constexpr int kFramesPerTick = tr::AudioMixer::kRate / 60;

  tr::AudioMixer mixer;
  std::vector<float> stereo;
  std::vector<Moment> log;
  std::size_t crashAt = 0;

  DriveRecording() { mixer.registerGameClips(); }

  void run(float seconds, Phase phase, const std::function<bool()>& until = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
      engine.tick(1.f / 60.f);
      mixer.update(engine);
      const std::size_t at = stereo.size();
      stereo.resize(at + 2 * kFramesPerTick);
      mixer.mix(stereo.data() + at, kFramesPerTick);
      log.push_back({at / 2, car().rpm(), car().gear(), phase});
      if (until && until()) return;
    }
  }

  void drive() {
    ready();
    run(1.5f, Phase::Idle);
    throttle(1.f);
    run(9.f, Phase::Accelerate);
    throttle(0.35f);
    run(3.f, Phase::Cruise);
    steer(1.f);
    tr::CarInput::handbrakevalue = 1.f;
    run(1.5f, Phase::Skid);
    steer(0.f);
    tr::CarInput::handbrakevalue = 0.f;
    place({0.f, 0.3f, 540.f});
    throttle(1.f);
    auto* crash = object("CrashSound").getComponent<tr::AudioSource>();
    const int before = crash->plays();
    run(8.f, Phase::Accelerate, [&] { return crash->plays() > before; });
    crashAt = stereo.size() / 2;
    throttle(0.f);
    run(1.f, Phase::Crash);
  }

  // The stereo frames of a phase, in order.
  std::vector<std::pair<std::size_t, std::size_t>> spans(Phase p) const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].phase != p) continue;
      const std::size_t end = i + 1 < log.size() ? log[i + 1].frame : stereo.size() / 2;
      if (!out.empty() && out.back().second == log[i].frame) {
        out.back().second = end;
      } else {
        out.emplace_back(log[i].frame, end);
      }
    }
    return out;
  }
};

}  // namespace

TEST(DriveSound, AScriptedDriveNeverClipsIsSmoothFollowsTheRevsAndCrashesLoud) {
  DriveRecording r;
  r.drive();
  ASSERT_GT(r.crashAt, 0u) << "the car reached the wall";
  const auto left = test::channel(r.stereo, 0), right = test::channel(r.stereo, 1);
  // To listen: THREEROADS_DRIVE_RECORDING=drive.f32, then
  //   sox -t f32 -r 44100 -c 2 drive.f32 drive.wav
  if (const char* path = std::getenv("THREEROADS_DRIVE_RECORDING")) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(r.stereo.data()),
               static_cast<std::streamsize>(r.stereo.size() * sizeof(float)));
  }

  // Nothing clips: every sample at or below −1 dBFS.
  for (const auto* c : {&left, &right}) {
    EXPECT_LE(test::peak(*c), 0.8913f) << test::dbfs(test::peak(*c)) << " dBFS";
  }

  // Driving, the sound has no steps in it.
  float drivingSeconds = 0.f;
  int steps = 0;
  for (Phase p : {Phase::Accelerate, Phase::Cruise, Phase::Skid}) {
    for (auto [from, to] : r.spans(p)) {
      drivingSeconds += static_cast<float>(to - from) / test::kRate;
      steps += test::jumps(left, from, to) + test::jumps(right, from, to);
    }
  }
  EXPECT_LT(static_cast<float>(steps) / drivingSeconds, 5.f) << steps << " steps above 0.3";

  // The gearbox worked through its gears, and at each steady moment the engine's firing
  // frequency is what the revs make it.
  int topGear = 0;
  for (const Moment& m : r.log) topGear = std::max(topGear, m.gear);
  EXPECT_GE(topGear, 3);
  const int cylinders = r.car().tuning.sound.cylinders;
  const std::size_t window = 4410;
  float lowest = 1e9f, highest = 0.f;
  int checked = 0;
  for (std::size_t i = 12; i + 6 < r.log.size(); i += 20) {
    const Moment& m = r.log[i];
    if (m.phase != Phase::Accelerate && m.phase != Phase::Cruise) continue;
    bool steady = true;
    for (std::size_t j = i - 12; j <= i + 6; ++j) {
      steady = steady && r.log[j].phase == m.phase && r.log[j].gear == m.gear &&
               std::fabs(r.log[j].rpm - m.rpm) < 0.02f * m.rpm;
    }
    if (!steady) continue;
    const float expected = static_cast<float>(cylinders) * m.rpm / 120.f;
    const float heard =
        test::harmonicPitch(left, m.frame, m.frame + window, 0.8f * expected, 1.25f * expected);
    EXPECT_NEAR(heard / expected, 1.f, 0.05f) << m.rpm << " rpm: heard " << heard << " Hz";
    lowest = std::min(lowest, m.rpm);
    highest = std::max(highest, m.rpm);
    ++checked;
  }
  EXPECT_GE(checked, 8);
  EXPECT_GT(highest - lowest, 1500.f) << "the revs checked span the range";

  // The skid squeals: far more sound about the squeal's pitch than in the cruise.
  auto squeal = [&](std::size_t from, std::size_t to) {
    float most = 0.f;
    for (float hz = 1000.f; hz < 1400.f; hz += 10.f)
      most = std::max(most, test::magnitudeAt(left, from, to, hz));
    return most;
  };
  const auto skid = r.spans(Phase::Skid).front();
  const auto lastCruise = r.spans(Phase::Cruise).front();
  EXPECT_GT(squeal(skid.first + 22050, skid.first + 44100),
            4.f * squeal(lastCruise.second - 22050, lastCruise.second));

  // The crash is well above the cruise.
  const auto cruise = r.spans(Phase::Cruise).front();
  const float cruiseLevel = test::rms(left, cruise.second - 44100, cruise.second);
  const float crashLevel = test::rms(left, r.crashAt, r.crashAt + 13230);
  EXPECT_GT(crashLevel, 2.f * cruiseLevel) << crashLevel << " against " << cruiseLevel;
}
