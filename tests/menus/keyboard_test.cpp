// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/game_scene.h"
#include "../support/menus.h"
#include "level_play/game_scene_manager.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

using test::MenuFixture;

namespace {

std::string focused(MenuFixture& f) {
  tr::GameObject* o = f.engine->eventSystem().focus().focused();
  return o ? o->name() : "";
}

// Moves the focus with `key` until it rests on `target`; false when it never gets there.
bool focusOn(MenuFixture& f, const std::string& target, tr::Key key) {
  for (int i = 0; i < 12 && focused(f) != target; ++i) f.press(key);
  return focused(f) == target;
}

}  // namespace

TEST(Keyboard, HomeToALevelToThePauseMenuAndHomeAgainByKeysAlone) {
  MenuFixture f;
  f.open("IndexScene");
  f.press(tr::Key::Tab);  // the first key shows the focus where it lands first
  EXPECT_EQ(focused(f), "PlayButton");
  f.press(tr::Key::Return);
  f.frames(1);
  ASSERT_EQ(f.active(), "LevelScene");
  f.press(tr::Key::Down);
  EXPECT_EQ(focused(f), "PlayButton");
  // Up reaches the strip; level 1 is the one remembered, so play starts it.
  f.press(tr::Key::Return);
  f.seconds(12.f);
  ASSERT_EQ(f.active(), "GameScene");
  EXPECT_EQ(f.pref("LevelNo"), 1);
  // The help panel's OK takes the keys first; then Escape pauses.
  f.seconds(3.f);
  f.press(tr::Key::Return);
  f.press(tr::Key::Return);
  f.press(tr::Key::Escape);
  ASSERT_TRUE(f.shown("PauseMenuPanel"));
  EXPECT_EQ(focused(f), "ResumeButton") << "the panel above the HUD takes the focus";
  ASSERT_TRUE(focusOn(f, "HomeButton", tr::Key::Right));
  f.press(tr::Key::Return);
  f.frames(1);
  EXPECT_EQ(f.active(), "IndexScene");
  EXPECT_EQ(f.engine->time().timeScale, 1.f);
}

TEST(Keyboard, ArrowsGoToTheNearestButtonThatWayAndTheDrivingHudTakesNoFocus) {
  MenuFixture f;
  f.open("SettingsScene");
  f.press(tr::Key::Down);
  EXPECT_EQ(focused(f), "MusicButton");
  f.press(tr::Key::Down);
  EXPECT_EQ(focused(f), "SoundButton");
  for (const char* next : {"MasterVolumeUp", "MusicVolumeUp", "EffectsVolumeUp", "GhostButton"}) {
    f.press(tr::Key::Down);
    EXPECT_EQ(focused(f), next);
  }
  f.press(tr::Key::Down);
  EXPECT_EQ(focused(f), "CreditsButton") << "nothing further down: the focus stays";
  // Up the page tabs; Enter shows a page and the focus stays on its tab.
  for (const char* tab : {"ControlsTab", "DisplayTab", "SoundTab"}) {
    f.press(tr::Key::Up);
    EXPECT_EQ(focused(f), tab);
    f.press(tr::Key::Return);
    EXPECT_TRUE(f.shown(std::string(tab).replace(std::string(tab).find("Tab"), 3, "Panel")));
  }
  f.press(tr::Key::Right);
  EXPECT_EQ(focused(f), "MusicButton") << "over to the page";
  for (const char* next : {"SoundButton", "MasterVolumeUp", "MusicVolumeUp"}) {
    f.press(tr::Key::Down);
    EXPECT_EQ(focused(f), next);
  }
  f.press(tr::Key::Left);
  EXPECT_EQ(focused(f), "MusicVolumeDown");
  f.press(tr::Key::Return);
  EXPECT_EQ(f.pref("MusicVolumeDown"), 1) << "turned down a tenth";
  for (const char* next : {"MasterVolumeDown", "SoundButton"}) {
    f.press(tr::Key::Up);
    EXPECT_EQ(focused(f), next);
  }
  f.press(tr::Key::Return);
  EXPECT_EQ(f.pref("Sound"), 1);
  // The mouse hides the focus again.
  f.engine->input().feedMousePosition({10.f, 10.f});
  f.frames(1);
  EXPECT_EQ(focused(f), "");

  f.open("GameScene", false);
  f.press(tr::Key::Left);
  for (tr::Button* b : f.engine->eventSystem().focus().candidates()) {
    EXPECT_NE(b->gameObject().name(), "PauseBtn") << "arrows drive the car, not the HUD";
  }
}

TEST(Revive, WithoutADelegateAFailedRunStillEndsOnTheGameOverMenu) {
  test::GameSceneFixture g;
  ASSERT_TRUE(g.engine.application().isPhone());
  ASSERT_EQ(g.engine.find("Appdelegate"), nullptr);
  g.manager().isReviveButtonShown();
  EXPECT_TRUE(g.on("GameOverPanel"));
  EXPECT_FALSE(g.on("ReviveBtn"));
}

TEST(Hud, ShowsTheDrivenCarsSpeed) {
  test::GameSceneFixture g;
  EXPECT_EQ(g.text("SpeedText"), "0 km/h");
  auto* car = g.object("Car0").getComponent<tr::CarController>();
  ASSERT_NE(car, nullptr);
  runState().isHelppanalshown = true;  // the level is under way
  g.engine.input().setAxis("Vertical", 1.f);
  g.seconds(2.f);
  EXPECT_EQ(g.text("SpeedText"), std::to_string(std::lround(car->speedKmh())) + " km/h");
  EXPECT_NE(g.text("SpeedText"), "0 km/h");
}
