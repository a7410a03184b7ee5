// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/menus.h"
#include "run_state/audio_switches.h"

using test::MenuFixture;

// Two fixtures share one preference store, the second standing for a new launch. The stored number
// is the opposite of the switch: a click that turns music off writes 1 under Music, while
// audioSwitches().music becomes false.
TEST(Settings, TheSwitchesAreKeptInTheStoreAndSurviveARestart) {
  std::shared_ptr<tr::PreferenceStore> store;
  {
    MenuFixture f;
    store = f.store;
    f.open("SettingsScene");
    EXPECT_TRUE(f.shown("MusicOn"));
    EXPECT_TRUE(f.shown("SoundOn"));
    f.click("MusicButton");
    f.click("SoundButton");
    EXPECT_EQ(f.pref("Music"), 1);
    EXPECT_EQ(f.pref("Sound"), 1);
    EXPECT_FALSE(f.shown("MusicOn"));
    EXPECT_TRUE(f.shown("MusicOff"));
    tr::AudioSource* music = f.component<appDelegate>("Appdelegate").musicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isActiveAndEnabled()) << "music off silences it at once";
  }
  // audioSwitches() outlives the fixture, so it would still say off from the first half. Both are
  // turned on here so that the false read below can only come from the store.
  audioSwitches().music = audioSwitches().sound = true;
  MenuFixture next(store);
  next.open("IndexScene");
  EXPECT_FALSE(audioSwitches().music);
  EXPECT_FALSE(audioSwitches().sound);
  tr::AudioSource* music = next.component<appDelegate>("Appdelegate").musicSource();
  EXPECT_FALSE(music->isActiveAndEnabled()) << "the home screen only ever switches it on";
  next.open("SettingsScene");
  EXPECT_TRUE(next.shown("MusicOff"));
  next.click("MusicButton");
  EXPECT_TRUE(music->isPlaying());
}

// The store holds steps down from full, not the volume: 0 is 100%, 3 is 70% and 10 is silence.
TEST(Settings, TheVolumesStepByTenthsWithinTheirRangeAndAreKept) {
  std::shared_ptr<tr::PreferenceStore> store;
  {
    MenuFixture f;
    store = f.store;
    f.open("SettingsScene");
    f.frames(1);
    struct Case {
      const char *row, *key;
      float AudioSwitches::*volume;
    };
    for (Case c : {Case{"MasterVolume", "MasterVolumeDown", &AudioSwitches::masterVolume},
                   Case{"MusicVolume", "MusicVolumeDown", &AudioSwitches::musicVolume},
                   Case{"EffectsVolume", "EffectsVolumeDown", &AudioSwitches::effectsVolume}}) {
      const std::string row = c.row;
      EXPECT_EQ(f.text(row + "Percent"), "100%") << "a fresh install plays at full";
      // Up at full must leave the stored count alone as well: had it gone to -1, the three clicks
      // down would end at 2 rather than the 3 expected below.
      f.click(row + "Up");
      EXPECT_EQ(audioSwitches().*c.volume, 1.f) << "no louder than full";
      for (int i = 0; i < 3; ++i) f.click(row + "Down");
      f.frames(1);
      EXPECT_FLOAT_EQ(audioSwitches().*c.volume, 0.7f) << row;
      EXPECT_EQ(f.pref(c.key), 3) << row;
      EXPECT_EQ(f.text(row + "Percent"), "70%");
      EXPECT_FLOAT_EQ(f.component<tr::Image>(row + "Bar").fillAmount, 0.7f);
    }
    // The loop above left effects at 3 steps, so 12 more would make 15; the count stops at 10.
    for (int i = 0; i < 12; ++i) f.click("EffectsVolumeDown");
    EXPECT_EQ(audioSwitches().effectsVolume, 0.f) << "down to silence, not past it";
    EXPECT_EQ(f.pref("EffectsVolumeDown"), 10);
    EXPECT_EQ(f.pref("Sound"), 0) << "the switch is its own";
  }
  // Back to the defaults, so that 0.7 and 0 have to be read from the store rather than be left
  // over.
  audioSwitches() = AudioSwitches{};
  MenuFixture next(store);
  next.open("IndexScene");
  EXPECT_FLOAT_EQ(audioSwitches().masterVolume, 0.7f) << "read back at the next launch";
  EXPECT_FLOAT_EQ(audioSwitches().musicVolume, 0.7f);
  EXPECT_EQ(audioSwitches().effectsVolume, 0.f);
  // The switches are shared by the whole process; a later test must not start with these volumes.
  audioSwitches() = AudioSwitches{};
}

// Back works from the number under Screen_no. The loop does not set it, so the way into settings
// has to record the screen it left; the last part stores a number by hand.
TEST(Settings, BackReturnsToTheScreenItWasOpenedFrom) {
  for (auto [from, back] :
       {std::pair{"IndexScene", "IndexScene"}, std::pair{"LevelScene", "LevelScene"}}) {
    MenuFixture f;
    f.open(from);
    f.click("SettingsButton");
    f.frames(1);
    ASSERT_EQ(f.active(), "SettingsScene");
    f.click("BackButton");
    f.frames(1);
    EXPECT_EQ(f.active(), back);
  }
  MenuFixture f;
  f.store->setInt("Screen_no", 7);
  f.open("SettingsScene");
  f.click("BackButton");
  f.frames(1);
  EXPECT_EQ(f.active(), "SettingsScene") << "an unknown screen leaves back without effect";
}

// Escape is the back key of both screens on a desktop; on a phone neither handles it.
TEST(Settings, EscapeGoesBackFromSettingsAndCreditsOnTheDesktopOnly) {
  struct Case {
    tr::PlatformProfile profile;
    const char* screen;
    const char* after;
  };
  for (const Case& c : {Case{tr::PlatformProfile::Desktop, "SettingsScene", "LevelScene"},
                        Case{tr::PlatformProfile::Desktop, "CreditsScene", "SettingsScene"},
                        Case{tr::PlatformProfile::Phone, "SettingsScene", "SettingsScene"},
                        Case{tr::PlatformProfile::Phone, "CreditsScene", "CreditsScene"}}) {
    tr::EngineConfig config;
    config.app.profile = c.profile;
    MenuFixture f(nullptr, config);
    // 1 stands for LevelScene, which is where settings goes back to on the desktop. Credits goes
    // back to settings with the same number stored. In the phone cases after equals screen: the
    // key changes nothing.
    f.store->setInt("Screen_no", 1);
    f.open(c.screen);
    f.press(tr::Key::Escape);
    f.frames(1);
    EXPECT_EQ(f.active(), c.after) << c.screen;
  }
}

TEST(Credits, ShowTheVersionAndOpenTheThreeLinks) {
  tr::EngineConfig config;
  config.app.version = "2.3";
  config.app.makerSite = "https://maker.example";
  config.app.privacyPolicy = "https://maker.example/privacy";
  config.app.soundLibrary = "https://sounds.example";
  MenuFixture f(nullptr, config);
  f.open("CreditsScene");
  EXPECT_EQ(f.text("VersionNo"), "v 2.3");
  for (const char* b : {"WebsiteButton", "PrivacyButton", "SoundsButton"}) f.click(b);
  EXPECT_EQ(f.engine->application().openedLinks(),
            (std::vector<std::string>{"https://maker.example", "https://maker.example/privacy",
                                      "https://sounds.example"}));
  // Both screens move their top content down by the banner's height.
  const int banner = appDelegate::CalculateHeight(f.engine->screen());
  // Local y grows upward, so moving down by the banner's height gives a negative y.
  EXPECT_EQ(f.find("TopView")->transform().localPosition().y, -static_cast<float>(banner));
  f.click("BackButton");
  f.frames(1);
  EXPECT_EQ(f.active(), "SettingsScene");
}

// GhostCar is stored as off: 1 hides the ghost and 0 shows it, so a store without the key starts
// with the ghost on.
TEST(Settings, TheGhostSwitchIsKeptInTheStoreAndSaysWhereItStands) {
  MenuFixture f;
  f.open("SettingsScene");
  EXPECT_EQ(f.text("GhostButtonLabel"), "GHOST CAR: ON") << "shown on a fresh install";
  f.click("GhostButton");
  EXPECT_EQ(f.pref("GhostCar"), 1);
  EXPECT_EQ(f.text("GhostButtonLabel"), "GHOST CAR: OFF");
  // Not given the first fixture's store: the 1 is written by hand, which checks reading apart from
  // writing.
  MenuFixture next;
  next.store->setInt("GhostCar", 1);
  next.open("SettingsScene");
  EXPECT_EQ(next.text("GhostButtonLabel"), "GHOST CAR: OFF");
  next.click("GhostButton");
  EXPECT_EQ(next.pref("GhostCar"), 0);
}
