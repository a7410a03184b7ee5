#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/recorder.h"
#include "platform/audio.h"

TEST(AudioMixer, PlaysWhatTheSourcesPlayAndIsSilentWithout) {
  test::EngineFixture f;
  tr::AudioMixer mixer;
  mixer.registerGameClips();
  for (const char* clip : {"CrashTraffic", "Impact", "simple-tap", "EngineLoop", "IdleLoop",
                           "GameOver", "GameMusic", "MenuMusic"}) {
    EXPECT_TRUE(mixer.hasClip(clip)) << clip;
  }
  std::vector<float> out(2 * 512);
  auto loudness = [&] {
    float peak = 0.f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  };

  mixer.update(f.engine);
  mixer.mix(out.data(), 512);
  EXPECT_EQ(loudness(), 0.f) << "nothing plays";

  auto& engine = f.scene().createObject("Engine").addComponent<tr::AudioSource>();
  engine.clip = "EngineLoop";
  engine.loop = true;
  engine.play();
  auto& unknown = f.scene().createObject("Other").addComponent<tr::AudioSource>();
  unknown.clip = "NoSuchClip";
  unknown.play();
  mixer.update(f.engine);
  EXPECT_EQ(mixer.voiceCount(), 1) << "an unknown clip plays nothing";
  mixer.mix(out.data(), 512);
  EXPECT_GT(loudness(), 0.1f);
  for (int i = 0; i < 200; ++i) mixer.mix(out.data(), 512);  // over two seconds: it loops
  EXPECT_GT(loudness(), 0.1f);

  engine.volume = 0.f;
  mixer.update(f.engine);
  mixer.mix(out.data(), 512);
  EXPECT_EQ(loudness(), 0.f);
  engine.volume = 1.f;
  mixer.setEnabled(false);
  mixer.update(f.engine);
  mixer.mix(out.data(), 512);
  EXPECT_EQ(loudness(), 0.f) << "sound switched off";
  mixer.setEnabled(true);
  engine.gameObject().setActive(false);
  mixer.update(f.engine);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixer, AOneShotEndsAndAFreshPlayStartsItAgain) {
  test::EngineFixture f;
  tr::AudioMixer mixer;
  mixer.registerGameClips();
  auto& tap = f.scene().createObject("Tap").addComponent<tr::AudioSource>();
  tap.clip = "simple-tap";
  tap.play();
  std::vector<float> out(2 * 4096);
  mixer.update(f.engine);
  mixer.mix(out.data(), 4096);  // the tap is 0.06 s: it ends inside this buffer
  mixer.update(f.engine);
  mixer.mix(out.data(), 4096);
  float peak = 0.f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_EQ(peak, 0.f);
  tap.play();
  mixer.update(f.engine);
  mixer.mix(out.data(), 4096);
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.1f);
}

TEST(AudioMixer, WithNoSoundDeviceTheDummyOutputRunsSilently) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  tr::AudioMixer mixer;
  mixer.registerGameClips();
  mixer.openDevice();  // opens the dummy device, or reports none; either way nothing fails
  std::vector<float> out(64);
  mixer.mix(out.data(), 32);
  SUCCEED();
}
