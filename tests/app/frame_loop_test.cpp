// SPDX-License-Identifier: MIT
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../support/recorder.h"
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "run_state/audio_switches.h"

namespace {

// Asks the game to quit in the update of frame `at`.
class QuitAt : public tr::WithSurface<QuitAt> {
 public:
  static constexpr const char* kType = "QuitAt";
  explicit QuitAt(std::uint64_t at) : at_(at) {}
  void update() override {
    if (engine().time().frameCount == at_) engine().application().quit();
  }

 private:
  std::uint64_t at_;
};

}  // namespace

TEST(FrameLoop, AHeadlessRunTicksFixedFramesUntilItsCountOrAQuit) {
  test::EngineFixture f;
  app::FrameLoop loop(f.engine, nullptr, app::FrameSource::fixed());
  EXPECT_EQ(loop.run(4), 4);
  EXPECT_EQ(f.engine.time().frameCount, 4u);
  EXPECT_FLOAT_EQ(f.engine.time().unscaledDeltaTime, tr::Time::kFixedFrameTime);

  f.scene().createObject("Quitter").addComponent<QuitAt>(7);
  EXPECT_EQ(loop.run(-1), 3) << "frames 5, 6 and 7, which asks to quit";
  EXPECT_EQ(loop.run(10), 0) << "nothing runs once the game asked to quit";
}

// The window's clock, replaced here by a scripted one: a scene load's time is not played as one
// long frame, and neither is the time before the first frame.
TEST(FrameLoop, TheClockRestartsAfterEverySceneLoad) {
  test::EngineFixture f;
  std::vector<float> readings{0.5f, 0.02f, 0.03f, 0.4f, 0.01f};
  std::size_t read = 0;
  app::FrameSource source = app::FrameSource::clock([&] { return readings.at(read++); });
  source.resetOnLoads(f.engine);
  const float fixed = tr::Time::kFixedFrameTime;
  EXPECT_FLOAT_EQ(source.next(), fixed) << "the start restarts the clock (0.5 s discarded)";
  EXPECT_FLOAT_EQ(source.next(), 0.02f);
  EXPECT_FLOAT_EQ(source.next(), 0.03f);
  f.engine.scenes().loadScene("Main");
  EXPECT_FLOAT_EQ(source.next(), fixed) << "the 0.4 s of the load are discarded";
  EXPECT_FLOAT_EQ(source.next(), 0.01f);
  EXPECT_TRUE(app::FrameSource::fixed().isFixed());
  EXPECT_FALSE(source.isFixed());
}

// Each frame hands the mixer the player's volumes with what is playing.
TEST(FrameLoop, TheMixerPlaysAtThePlayersVolumes) {
  test::EngineFixture f;
  tr::AudioMixer mixer;
  mixer.registerGameClips();
  app::FrameLoop loop(f.engine, nullptr, app::FrameSource::fixed());
  loop.mixer = &mixer;
  tr::AudioClip tone;  // a steady sine, whole periods to the second
  for (int i = 0; i < 44100; ++i) {
    tone.samples.push_back(
        static_cast<std::int16_t>(8000.f * std::sin(6.2831853f * 441.f * i / 44100.f)));
  }
  mixer.addClip("Tone", std::move(tone));
  auto& idle = f.scene().createObject("Tone").addComponent<tr::AudioSource>();
  idle.clip = "Tone";
  idle.loop = true;
  idle.play();
  auto level = [&] {
    std::vector<float> out(2 * 735 * 6);
    for (int i = 0; i < 6; ++i) {
      loop.run(1);
      mixer.mix(out.data() + 2 * 735 * i, 735);
    }
    float peak = 0.f;
    for (std::size_t i = out.size() / 2; i < out.size(); ++i)
      peak = std::max(peak, std::fabs(out[i]));
    return peak;
  };
  const float full = level();
  EXPECT_GT(full, 0.01f);
  audioSwitches().effectsVolume = 0.5f;
  EXPECT_NEAR(level() / full, 0.25f, 0.05f) << "half the slider, a quarter of the level";
  audioSwitches().masterVolume = 0.f;
  EXPECT_EQ(level(), 0.f);
  audioSwitches() = AudioSwitches{};
}
