// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/menus.h"
#include "level_play/game_scene_manager.h"
#include "menus/key_binding_settings.h"
#include "platform/vehicle.h"
#include "run_state/display_prefs.h"
#include "run_state/run_state.h"

using test::MenuFixture;
using tr::Action;
using tr::Key;

namespace {

tr::EngineConfig desktop() {
  tr::EngineConfig config;
  config.app.profile = tr::PlatformProfile::Desktop;
  return config;
}

std::string focused(MenuFixture& f) {
  tr::GameObject* o = f.engine->eventSystem().focus().focused();
  return o ? o->name() : "";
}

std::string keyLabel(MenuFixture& f, const char* action, int place) {
  return f.text(std::string("Key") + action + std::to_string(place) + "Label");
}

}  // namespace

TEST(SettingsPages, EachTabShowsItsPageAlone) {
  MenuFixture f;
  f.open("SettingsScene");
  struct Case {
    const char *tab, *page;
  };
  for (Case c : {Case{"DisplayTab", "DisplayPanel"}, Case{"ControlsTab", "ControlsPanel"},
                 Case{"SoundTab", "SoundPanel"}}) {
    f.click(c.tab);
    for (const char* page : {"SoundPanel", "DisplayPanel", "ControlsPanel"}) {
      EXPECT_EQ(f.shown(page), std::string(page) == c.page) << c.tab << ": " << page;
    }
  }
}

// A key row waits for a key once pressed; the key is bound, kept and handed to the input at once;
// Escape gives up waiting and is not the screen's back key then.
TEST(SettingsKeys, APressedKeyIsBoundAndKeptAndEscapeOnlyEndsTheWait) {
  std::shared_ptr<tr::PreferenceStore> store;
  {
    MenuFixture f(nullptr, desktop());
    store = f.store;
    f.store->setString("KeySteerLeft", "lft,a");  // damaged: the defaults stand in
    f.store->setInt("Screen_no", 0);
    f.open("SettingsScene");
    f.click("ControlsTab");
    EXPECT_EQ(keyLabel(f, "SteerLeft", 1), "LEFT");
    EXPECT_EQ(keyLabel(f, "SteerLeft", 2), "A");
    EXPECT_TRUE(f.engine->input().bindings().works(Action::SteerLeft, Key::Left));

    f.click("KeyThrottle2");
    EXPECT_EQ(keyLabel(f, "Throttle", 2), "PRESS A KEY");
    f.press(Key::Escape);
    EXPECT_EQ(f.active(), "SettingsScene") << "Escape only ended the wait";
    EXPECT_EQ(keyLabel(f, "Throttle", 2), "W");
    EXPECT_EQ(f.component<KeyBindingSettings>("SettingsSceneManager").waitingPlace(), -1);

    f.click("KeyThrottle2");
    f.press(Key::I);
    EXPECT_EQ(keyLabel(f, "Throttle", 2), "I");
    EXPECT_EQ(f.store->getString("KeyThrottle"), "up,i");
    EXPECT_TRUE(f.engine->input().bindings().works(Action::Throttle, Key::I));
    EXPECT_FALSE(f.engine->input().bindings().find(Key::W)) << "W is free now";

    // A key another action holds swaps places: headlights take the brake's Down.
    f.click("KeyBrake1");
    f.press(Key::H);
    EXPECT_EQ(f.store->getString("KeyBrake"), "h,s");
    EXPECT_EQ(f.store->getString("KeyHeadlights"), "down,");
    EXPECT_EQ(keyLabel(f, "Headlights", 1), "DOWN");
    EXPECT_EQ(f.text("KeysStatus"), "H MOVED FROM HEADLIGHTS, WHICH TAKES DOWN");

    // A click elsewhere gives up waiting too.
    f.click("KeyPause2");
    f.engine->input().feedMouseButton(0, true);
    f.frames(1);
    f.engine->input().feedMouseButton(0, false);
    f.frames(1);
    EXPECT_EQ(keyLabel(f, "Pause", 2), "-");
    f.press(Key::J);
    EXPECT_FALSE(f.engine->input().bindings().find(Key::J));
  }
  MenuFixture next(store, desktop());
  next.open("SettingsScene");
  EXPECT_TRUE(next.engine->input().bindings().works(Action::Throttle, Key::I)) << "kept";
  next.click("ControlsTab");
  next.click("ResetKeysButton");
  EXPECT_EQ(next.engine->input().bindings(), tr::KeyBindings::defaults());
  EXPECT_EQ(next.store->getString("KeyThrottle"), "up,w");
  EXPECT_EQ(next.store->getString("KeySteerLeft"), "left,a") << "the damaged text is replaced";
  next.press(Key::Escape);
  next.frames(1);
  EXPECT_EQ(next.active(), "IndexScene") << "no wait: Escape is the back key again";
}

// The rows are reached with the keys as the rest of the screen is; while one waits, the arrows
// and Enter are keys to bind, not moves of the focus.
TEST(SettingsKeys, KeysReachTheRowsAndAWaitingRowTakesTheArrows) {
  MenuFixture f;
  f.open("SettingsScene");
  f.click("ControlsTab");
  f.engine->eventSystem().focus().setFocus(f.find("ControlsTab"));
  f.press(Key::Right);
  const std::string row = focused(f);
  ASSERT_EQ(row.rfind("Key", 0), 0u) << row;
  f.press(Key::Return);
  EXPECT_EQ(f.text(row + "Label"), "PRESS A KEY") << "Enter, which asked, is not bound";
  f.press(Key::Up);
  EXPECT_EQ(focused(f), row) << "the focus stayed";
  EXPECT_EQ(f.text(row + "Label"), "UP");
  f.press(Key::Up);
  EXPECT_NE(focused(f), row) << "done waiting: the arrows move the focus again";
}

// The keys chosen on the settings screen drive the game: the reverse lever, the lights and the
// pause, on the desktop profile too, and the keys they replaced no longer do.
TEST(SettingsKeys, TheChosenKeysWorkTheLeverLightsAndPauseInALevel) {
  MenuFixture f(nullptr, desktop());
  f.open("SettingsScene");
  f.click("ControlsTab");
  for (auto [place, key] : {std::pair{"KeyReverse1", Key::J}, std::pair{"KeyHeadlights1", Key::K},
                            std::pair{"KeyPause1", Key::Keypad0}}) {
    f.click(place);
    f.press(key);
  }
  f.store->setInt("LevelNo", 1);
  f.store->setInt("Mode", 2);
  f.open("GameScene");
  auto& m = f.component<GameSceneManager>("GameSceneManager");
  tr::setActive(m.helpPanal, false);
  m.toggleSteeringFromButton();  // the pedals with the lever
  f.frames(1);
  EXPECT_NE(f.text("KeyHintText").find("J  reverse     K  lights"), std::string::npos)
      << "the first level's line of keys names the player's: " << f.text("KeyHintText");
  tr::CarController& car = *m.vehicle();
  const bool beam = car.highBeam;
  f.press(Key::R);
  f.press(Key::H);
  f.press(Key::P);
  EXPECT_FALSE(m.isRev);
  EXPECT_EQ(car.highBeam, beam);
  EXPECT_FALSE(f.shown("PauseMenuPanel"));
  f.press(Key::J);
  f.press(Key::K);
  EXPECT_TRUE(m.isRev);
  EXPECT_NE(car.highBeam, beam);
  f.press(Key::Keypad0);
  EXPECT_TRUE(f.shown("PauseMenuPanel"));
}

TEST(SettingsDisplay, TheRowsAskTheWindowAndKeepTheRateAndScaleButNotFullScreen) {
  MenuFixture f;
  std::vector<tr::DisplayChoices> asked;
  tr::Display& display = f.engine->application().display();
  display.setApplier([&](const tr::DisplayChoices& c) { asked.push_back(c); });
  f.open("SettingsScene");
  f.click("DisplayTab");
  EXPECT_EQ(f.text("FullscreenButtonLabel"), "OFF");
  EXPECT_EQ(f.text("FrameRateValue"), "VSYNC");
  EXPECT_EQ(f.text("RenderScaleValue"), "AUTO");

  f.click("FullscreenButton");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked.back().fullscreen);
  EXPECT_EQ(f.text("FullscreenButtonLabel"), "ON");
  EXPECT_EQ(f.store->getString("FrameRate"), "") << "full screen is kept with the window";
  f.click("FrameRateUp");
  EXPECT_EQ(asked.back().frameRate, tr::FrameRate::Fps30);
  EXPECT_EQ(f.text("FrameRateValue"), "30 FPS");
  EXPECT_EQ(f.store->getString("FrameRate"), "30");
  f.click("RenderScaleDown");
  EXPECT_EQ(f.text("RenderScaleValue"), "AUTO") << "nothing below automatic";
  f.click("RenderScaleUp");
  f.click("RenderScaleUp");
  EXPECT_EQ(asked.back().renderScale, 60);
  EXPECT_EQ(f.text("RenderScaleValue"), "60 %");
  EXPECT_EQ(f.store->getString("RenderScale"), "60");

  // F11 in the window: the row shows what the window does.
  tr::DisplayChoices now = display.choices();
  now.fullscreen = false;
  display.shown(now);
  f.frames(1);
  EXPECT_EQ(f.text("FullscreenButtonLabel"), "OFF");

  // The next launch: the stored choices win over the settings file's; a damaged one keeps it.
  const tr::DisplayChoices file{.frameRate = tr::FrameRate::Uncapped, .renderScale = 75};
  EXPECT_EQ(storedDisplayChoices(file),
            (tr::DisplayChoices{.frameRate = tr::FrameRate::Fps30, .renderScale = 60}));
  f.store->setString("RenderScale", "huge");
  f.store->setString("FrameRate", "");
  EXPECT_EQ(storedDisplayChoices(file), file);
}
