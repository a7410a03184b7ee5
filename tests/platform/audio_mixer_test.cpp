// SPDX-License-Identifier: MIT
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "../support/recorder.h"
#include "../support/sound_analysis.h"
#include "platform/audio.h"

namespace {

// A mixer over a one-scene engine, pulled by hand a game frame (735 frames) at a time.
struct MixerFixture : test::EngineFixture {
  tr::AudioMixer mixer;
  std::vector<float> out;

  MixerFixture() { mixer.registerGameClips(); }

  tr::AudioSource& source(const std::string& name, const std::string& clip, bool loop = false) {
    auto& s = scene().createObject(name).addComponent<tr::AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  // Mixes `seconds` of game frames; the recording is what they played.
  const std::vector<float>& play(float seconds) {
    out.clear();
    for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
      frames(1);
      mixer.update(engine);
      const std::size_t at = out.size();
      out.resize(at + 2 * 735);
      mixer.mix(out.data() + at, 735);
    }
    return out;
  }
  float loudness() { return test::peak(out); }
  // A looping sine of `hz` whose period fits the clip exactly.
  void addTone(const std::string& name, float hz, float amplitude = 0.5f) {
    tr::AudioClip c;
    c.samples.resize(44100);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      c.samples[i] = static_cast<std::int16_t>(
          std::lround(amplitude * 32767.f * std::sin(6.2831853f * hz * float(i) / 44100.f)));
    }
    mixer.addClip(name, std::move(c));
  }
};

}  // namespace

TEST(AudioMixer, PlaysWhatTheSourcesPlayAndFallsSilentWithout) {
  MixerFixture f;
  for (const char* clip :
       {"CrashTraffic",    "simple-tap", "IdleLoop",     "GameOver",         "MenuMusic",
        "MusicMountain",   "MusicCity",  "MusicCountry", "AmbienceMountain", "AmbienceCity",
        "AmbienceCountry", "TyreSqueal", "RollAsphalt",  "RollGrass",        "RollGravel",
        "RollDeck",        "RollKerb",   "Wind",         "BrakeSqueal",      "Handbrake",
        "Scrape",          "Bump",       "Splash",       "ImpactRail",       "ImpactWall",
        "ImpactStone",     "ImpactTree", "BusHorn",      "TreeCreak",        "TreeCrash",
        "StoneRoll",       "Impact"}) {
    EXPECT_TRUE(f.mixer.hasClip(clip)) << clip;
  }
  f.play(0.1f);
  EXPECT_EQ(f.loudness(), 0.f) << "nothing plays";

  auto& idle = f.source("Idle", "IdleLoop", true);
  idle.play();
  f.source("Other", "NoSuchClip").play();
  f.play(0.1f);
  EXPECT_EQ(f.mixer.voiceCount(), 1) << "an unknown clip plays nothing";
  EXPECT_GT(f.loudness(), 0.02f);
  f.play(2.f);  // over its one second: it loops
  EXPECT_GT(test::peak(f.out, f.out.size() - 8820), 0.02f);

  // Each of these silences it; the sound fades out within a frame or two rather than clicking.
  const std::vector<std::pair<const char*, std::function<void(bool)>>> silencers{
      {"volume 0", [&](bool on) { idle.volume = on ? 0.f : 1.f; }},
      {"mixer disabled", [&](bool on) { f.mixer.setEnabled(!on); }},
      {"master volume 0", [&](bool on) { f.mixer.setVolumes(on ? 0.f : 1.f, 1.f, 1.f); }},
      {"effects volume 0", [&](bool on) { f.mixer.setVolumes(1.f, 1.f, on ? 0.f : 1.f); }},
      {"object inactive", [&](bool on) { idle.gameObject().setActive(!on); }},
  };
  for (const auto& [what, silence] : silencers) {
    silence(true);
    f.play(0.1f);
    EXPECT_EQ(test::peak(f.out, f.out.size() / 2), 0.f) << what;
    silence(false);
    if (!idle.isPlaying()) idle.play();
    f.play(0.1f);
    EXPECT_GT(test::peak(f.out, f.out.size() / 2), 0.02f) << what << ", back on";
  }
}

TEST(AudioMixer, AOneShotEndsAndAFreshPlayStartsItAgain) {
  MixerFixture f;
  auto& tap = f.source("Tap", "simple-tap");
  tap.play();
  f.play(0.05f);
  EXPECT_GT(f.loudness(), 0.1f);
  f.play(0.2f);  // the tap is 0.08 s
  EXPECT_EQ(test::peak(f.out, f.out.size() / 2), 0.f);
  tap.play();
  f.play(0.05f);
  EXPECT_GT(f.loudness(), 0.1f);
}

TEST(AudioMixer, ManyLoudSoundsAtOnceStayUnderTheCeiling) {
  MixerFixture f;
  // Two dozen crashes over loud music: summed, they would be many times full scale.
  for (int i = 0; i < 24; ++i) f.source("Crash" + std::to_string(i), "CrashTraffic").play();
  auto& music = f.source("Music", "MusicCity", true);
  music.bus = tr::AudioBus::Music;
  music.play();
  f.play(1.f);
  EXPECT_GT(f.loudness(), 0.5f);
  EXPECT_LE(f.loudness(), 0.8414f) << test::dbfs(f.loudness()) << " dBFS";
  EXPECT_LT(test::jumps(test::channel(f.out, 0), 0, f.out.size() / 2), 5);
}

TEST(AudioMixer, MusicStepsBackUnderAnImportantSoundAndCrossfadesBetweenPieces) {
  MixerFixture f;
  f.addTone("Tone", 440.f);
  f.mixer.addClip("Silence", tr::AudioClip{std::vector<std::int16_t>(44100 * 3, 0)});
  auto& music = f.source("Music", "Tone", true);
  music.bus = tr::AudioBus::Music;
  music.play();
  f.play(1.5f);
  const float full = test::rms(f.out, f.out.size() / 2);

  auto& alarm = f.source("Alarm", "Silence");
  alarm.ducksMusic = true;
  alarm.play();
  f.play(0.5f);
  const float ducked = test::rms(f.out, f.out.size() / 2);
  EXPECT_NEAR(ducked / full, 0.35f, 0.05f);
  alarm.stop();
  f.play(2.5f);
  EXPECT_NEAR(test::rms(f.out, f.out.size() * 3 / 4) / full, 1.f, 0.05f) << "back after it";

  // The piece that leaves fades out while the next fades in: never a gap, never a click.
  f.addTone("Other", 330.f);
  auto& next = f.source("Next", "Other", true);
  next.bus = tr::AudioBus::Music;
  music.stop();
  next.play();
  f.play(1.2f);
  const auto left = test::channel(f.out, 0);
  for (std::size_t at = 0; at + 4410 <= left.size(); at += 4410) {
    EXPECT_GT(test::rms(left, at, at + 4410), 0.4f * full) << "at " << at;
  }
  EXPECT_LT(test::magnitudeAt(left, left.size() - 8820, left.size(), 440.f), 1e-3f);
  EXPECT_GT(test::magnitudeAt(left, left.size() - 8820, left.size(), 330.f), 0.05f);
  EXPECT_EQ(test::jumps(left, 0, left.size(), 0.05f), 0);
}

TEST(AudioMixer, APlacedSoundIsHeardFromTheListener) {
  MixerFixture f;
  f.addTone("Tone", 500.f);
  auto& ear = f.scene().createObject("Ear");
  ear.addComponent<tr::AudioListener>();
  auto& horn = f.source("Horn", "Tone", true);
  horn.place.spatial = true;
  horn.play();
  struct Case {
    tr::Vec3 at;
    float left, right;  // rms, as a share of the sound at the listener
  };
  horn.gameObject().transform().setPosition({0.f, 0.f, 0.f});
  f.play(0.5f);
  const float near = test::rms(f.out, f.out.size() / 2);
  for (Case c : {Case{{20.f, 0.f, 0.f}, 0.11f, 0.34f}, Case{{-20.f, 0.f, 0.f}, 0.34f, 0.11f},
                 Case{{0.f, 0.f, 50.f}, 0.1f, 0.1f}, Case{{0.f, 0.f, 400.f}, 0.f, 0.f}}) {
    horn.gameObject().transform().setPosition(c.at);
    f.play(0.5f);
    const auto l = test::channel(f.out, 0), r = test::channel(f.out, 1);
    EXPECT_NEAR(test::rms(l, l.size() / 2) / near, c.left, 0.03f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(test::rms(r, r.size() / 2) / near, c.right, 0.03f) << c.at.x << "," << c.at.z;
  }
  // Passing at 30 m/s: higher while it comes, lower once it has gone by.
  auto pitchAt = [&](float z) {
    horn.gameObject().transform().setPosition({3.f, 0.f, z});
    for (int i = 0; i < 30; ++i) {
      z -= 0.5f;  // 30 m/s towards and past the listener
      horn.gameObject().transform().setPosition({3.f, 0.f, z});
      f.play(1.f / 60.f);
    }
    const auto l = test::channel(f.out, 0);
    return test::harmonicPitch(l, 0, l.size(), 400.f, 620.f, 1);
  };
  EXPECT_NEAR(pitchAt(60.f), 500.f * 343.f / 313.f, 6.f);
  EXPECT_NEAR(pitchAt(-20.f), 500.f * 343.f / 373.f, 6.f);
}

TEST(AudioMixer, WithNoSoundDeviceTheDummyOutputRunsSilently) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  tr::AudioMixer mixer;
  mixer.registerGameClips();
  mixer.openDevice();  // opens the dummy device, or reports none; either way nothing fails
  std::vector<float> out(64);
  mixer.mix(out.data(), 32);
  EXPECT_EQ(test::peak(out), 0.f);
}

TEST(AudioMixer, TheLoopsMoveAsTheyPlay) {
  // A squeal holding one pitch is a test tone, and wind at one loudness a fan: each loop's
  // slow wander has to be heard, not lost in the filtering that makes it slow.
  MixerFixture f;
  f.source("Wind", "Wind", true).play();
  const std::vector<float> wind = test::channel(f.play(4.f), 0);
  float quietest = 1.f, loudest = 0.f;
  for (std::size_t at = 22050; at + 11025 <= wind.size(); at += 11025) {
    const float level = test::rms(wind, at, at + 11025);
    quietest = std::min(quietest, level);
    loudest = std::max(loudest, level);
  }
  EXPECT_GT(loudest / quietest, 1.3f) << "the wind gusts";

  MixerFixture g;
  g.source("Squeal", "TyreSqueal", true).play();
  const std::vector<float> squeal = test::channel(g.play(2.5f), 0);
  float lowest = 1e9f, highest = 0.f;
  for (std::size_t at = 22050; at + 4410 <= squeal.size(); at += 4410) {
    const float hz = test::harmonicPitch(squeal, at, at + 4410, 900.f, 1200.f, 1);
    lowest = std::min(lowest, hz);
    highest = std::max(highest, hz);
  }
  EXPECT_GT(highest / lowest, 1.03f)
      << "the squeal's pitch wanders: " << lowest << " to " << highest << " Hz";
}

TEST(AudioMixer, AScenesMusicIsMadeAheadAsItLoadsAndNoOtherScenesIs) {
  MixerFixture f;
  f.mixer.bakeAheadOnLoads(f.engine);
  f.engine.catalogue().add("Level", [](tr::Scene& s) {
    tr::GameObject& music = s.createObject("GameMusic");
    auto& m = music.addComponent<tr::AudioSource>();
    m.clip = "MusicCity";
    m.loop = true;
    music.setActive(false);  // switched on once the level starts
  });
  f.engine.scenes().loadScene("Level", tr::LoadMode::Additive);
  tr::GameObject& music = *f.engine.findAny("GameMusic");
  music.setActive(true);
  music.getComponent<tr::AudioSource>()->play();
  f.mixer.update(f.engine);
  EXPECT_EQ(f.mixer.voiceCount(), 0) << "made on the main thread, not ahead";
  for (int i = 0; i < 2000 && f.mixer.voiceCount() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    f.mixer.update(f.engine);
  }
  EXPECT_EQ(f.mixer.voiceCount(), 1) << "never arrived";

  // A piece no loaded scene names is not held: it is made when first played, there and then.
  f.source("Wind", "AmbienceCountry", true).play();
  f.mixer.update(f.engine);
  EXPECT_EQ(f.mixer.voiceCount(), 2);
}
