// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "../support/menus.h"
#include "menus/index_scene_manager.h"
#include "menus/level_scene_manager.h"

using test::MenuFixture;

namespace {

// Drives the garage screen as a player would: a test seeds stored values, opens "IndexScene",
// clicks controls by name and compares what is shown with what is stored. Seeds go in before the
// scene opens, because the screen takes its starting car and balance from them. Browsing moves the
// component's carSpawnIndex, while the stored value of that name follows only to an unlocked car.
// The balance likewise lives twice, in the stored "COINS" and in LevelSceneManager::No_of_Coins,
// and a purchase has to update both.
IndexSceneManager& garage(MenuFixture& f) {
  return f.component<IndexSceneManager>("IndexSceneManager");
}

}  // namespace

TEST(Garage, FirstRunGrantsCoinsAndShowsTheFirstCarReadyToPlay) {
  MenuFixture f;
  f.open("IndexScene");
  EXPECT_EQ(f.pref("COINS"), 1000);
  // This flag records that the opening 1000 coins were granted; tests that need a balance of their
  // own set it beforehand.
  EXPECT_EQ(f.pref("FIRSTCOIN"), 1);
  EXPECT_EQ(f.text("CoinsText"), "1000");
  EXPECT_TRUE(f.shown("Car0"));
  EXPECT_TRUE(f.shown("PlayButton"));
  EXPECT_TRUE(f.shown("FreeRideButton"));
  EXPECT_FALSE(f.shown("BuyButton"));
  EXPECT_FALSE(f.shown("UnlockBtn"));
  EXPECT_EQ(f.pref("carSpawnIndex"), 0);
  EXPECT_EQ(f.pref("Screen_no"), 0);
  // The car lands on the platform and turns there.
  f.seconds(1.f);
  tr::GameObject& car = *f.find("Car0");
  EXPECT_TRUE(car.getComponent<rotatorScript>()->isGrounded);
  // A car that missed the platform would keep falling and end up below this height.
  EXPECT_GT(car.transform().position().y, -5.f);
  const float before = car.transform().eulerAngles().y;
  f.seconds(0.5f);
  EXPECT_NE(car.transform().eulerAngles().y, before);
  EXPECT_TRUE(f.shown("CarShadow"));
}

TEST(Garage, BuyingTakesThePriceOnlyWhenItIsThereAndMakesTheCarTheGamesCar) {
  struct Case {
    int coins;
    bool bought;
    int coinsAfter;
  };
  // Car 1 costs 5000, so the cases sit on both sides of the price: 4999 is refused, exactly 5000
  // is enough and leaves 0, and 12000 leaves 7000.
  for (const Case& c : {Case{1000, false, 1000}, Case{4999, false, 4999}, Case{5000, true, 0},
                        Case{12000, true, 7000}}) {
    MenuFixture f;
    f.store->setInt("FIRSTCOIN", 1);
    f.store->setInt("COINS", c.coins);
    f.open("IndexScene");
    f.click("NextCarButton");
    ASSERT_EQ(garage(f).carSpawnIndex, 1);
    EXPECT_TRUE(f.shown("BuyButton"));
    EXPECT_FALSE(f.shown("PlayButton"));
    EXPECT_EQ(f.text("CarCost"), "5000");
    f.click("BuyButton");
    // Only the value 10 marks a car as unlocked, so the test compares with 10 and not with "set".
    EXPECT_EQ(f.pref("CAR_UNLOCKED_1") == 10, c.bought) << c.coins;
    EXPECT_EQ(f.pref("COINS"), c.coinsAfter) << c.coins;
    EXPECT_EQ(LevelSceneManager::No_of_Coins, c.coinsAfter);
    EXPECT_EQ(f.text("CoinsText"), std::to_string(c.coinsAfter));
    // After a refused purchase car 1 is still on display, but the stored car remains 0, the last
    // unlocked one.
    EXPECT_EQ(f.pref("carSpawnIndex"), c.bought ? 1 : 0);
    EXPECT_EQ(f.shown("PlayButton"), c.bought);
    EXPECT_EQ(f.shown("FreeRideButton"), c.bought);
  }
}

TEST(Garage, BrowsingWrapsBothWaysAndALockedCarKeepsTheLastUnlockedOne) {
  MenuFixture f;
  f.store->setInt("CAR_UNLOCKED_2", 10);
  f.open("IndexScene");
  // The cars are numbered 0 to 4, so stepping back from 0 lands on 4, and stepping forward from 4
  // returns to 0.
  f.click("PrevCarButton");
  EXPECT_EQ(garage(f).carSpawnIndex, 4);
  EXPECT_TRUE(f.shown("Car4"));
  EXPECT_FALSE(f.shown("Car0"));
  f.click("NextCarButton");
  EXPECT_EQ(garage(f).carSpawnIndex, 0);
  f.click("NextCarButton");
  f.click("NextCarButton");  // car 2, bought earlier
  EXPECT_EQ(f.pref("carSpawnIndex"), 2);
  f.click("NextCarButton");  // car 3, locked
  EXPECT_EQ(f.pref("carSpawnIndex"), 2);
  EXPECT_EQ(f.text("CarCost"), "15000");
  EXPECT_TRUE(f.shown("UnlockBtn"));
}

TEST(Garage, StoredValuesOutOfRangeStartTheScreenSoundly) {
  struct Case {
    const char* key;
    int value;
    int shownCar;
    int coinsShown;
  };
  // A car index outside 0 to 4 falls back to car 0, while 3 is in range and is shown although it
  // is locked. A negative balance becomes 0 and INT_MAX is kept as it is.
  for (const Case& c : {Case{"carSpawnIndex", 9, 0, 1000}, Case{"carSpawnIndex", -1, 0, 1000},
                        Case{"carSpawnIndex", 3, 3, 1000}, Case{"COINS", -50, 0, 0},
                        Case{"COINS", INT_MAX, 0, INT_MAX}, Case{"CAR_UNLOCKED_3", 7, 0, 1000}}) {
    MenuFixture f;
    f.store->setInt("FIRSTCOIN", 1);
    f.store->setInt("COINS", 1000);
    // Written last, so that a "COINS" case replaces the 1000 seeded just above.
    f.store->setInt(c.key, c.value);
    f.open("IndexScene");
    EXPECT_EQ(garage(f).carSpawnIndex, c.shownCar) << c.key << " " << c.value;
    EXPECT_TRUE(f.shown("Car" + std::to_string(c.shownCar))) << c.key << " " << c.value;
    EXPECT_EQ(LevelSceneManager::No_of_Coins, c.coinsShown) << c.key << " " << c.value;
  }
  // "CAR_UNLOCKED_3" = 7 is not the unlock marker: car 3 stays locked.
  MenuFixture f;
  f.store->setInt("CAR_UNLOCKED_3", 7);
  f.store->setInt("carSpawnIndex", 3);
  f.open("IndexScene");
  EXPECT_TRUE(f.shown("BuyButton"));
  EXPECT_EQ(f.pref("carSpawnIndex"), 3) << "nothing is written for a locked car";
}

TEST(Garage, APurchaseNeverWrapsTheStoredBalance) {
  // The stored balance went negative behind the screen's back (another writer, a damaged file):
  // the in-memory balance pays, and the stored one floors at 0 instead of wrapping round.
  MenuFixture f;
  f.store->setInt("FIRSTCOIN", 1);
  f.store->setInt("COINS", 30000);
  f.open("IndexScene");
  // Changed after the screen has read 30000 into memory. Taking car 4's price from this value
  // would go below INT_MIN, which is signed overflow.
  f.store->setInt("COINS", INT_MIN + 100);
  for (int i = 0; i < 4; ++i) f.click("NextCarButton");
  f.click("BuyButton");
  EXPECT_EQ(f.pref("CAR_UNLOCKED_4"), 10);
  EXPECT_EQ(f.pref("COINS"), 0);
  // The price is 20000, paid from the 30000 held in memory.
  EXPECT_EQ(LevelSceneManager::No_of_Coins, 10000);
}

TEST(Garage, TheBackKeyOpensTheExitPanelUnlessTheFreeRideOverlayIsOpen) {
  MenuFixture f;
  f.open("IndexScene");
  f.click("FreeRideButton");
  f.frames(1);
  ASSERT_NE(f.engine->scenes().sceneByName("FreeRideScene"), nullptr);
  // Press and release are fed apart, so the exit panel is checked while the key is held and again
  // once the overlay has gone. One key press must not act on both screens.
  f.engine->input().feedKey(tr::Key::Escape, true);
  f.frames(2);
  EXPECT_FALSE(f.shown("ExitPanel"));
  f.engine->input().feedKey(tr::Key::Escape, false);
  f.frames(3);
  EXPECT_EQ(f.engine->scenes().sceneByName("FreeRideScene"), nullptr)
      << "the back key closes the overlay";
  EXPECT_FALSE(f.shown("ExitPanel")) << "and only the overlay";
  // The same key now reaches the home screen, as no overlay is left to take it.
  f.press(tr::Key::Escape);
  EXPECT_TRUE(f.shown("ExitPanel"));
  f.click("NoButton");
  EXPECT_FALSE(f.shown("ExitPanel"));
  f.engine->input().feedKey(tr::Key::Escape, true);  // a tap between two frames counts too
  f.engine->input().feedKey(tr::Key::Escape, false);
  f.frames(1);
  f.click("YesButton");
  EXPECT_TRUE(f.engine->application().quitRequested());
}

TEST(Garage, TheCameraViewsSwitchOneAtATimeAndTheOrbitFollowsTheMouse) {
  MenuFixture f;
  f.open("IndexScene");
  auto& views = f.component<CameraController>("CameraController");
  EXPECT_TRUE(f.shown("CameraShed"));
  for (const char* v : {"CameraFences", "CameraBridge", "CameraTools"}) EXPECT_FALSE(f.shown(v));
  f.click("ViewButton");
  // View names such as "camFences" differ from the names of the camera objects they switch on,
  // such as "CameraFences".
  EXPECT_EQ(views.currentView(), "camFences");
  EXPECT_TRUE(f.shown("CameraFences"));
  EXPECT_FALSE(f.shown("CameraShed"));
  views.EnableCamera("camGarden");  // not a view: nothing changes
  EXPECT_TRUE(f.shown("CameraFences"));
  // A drag right of the press point orbits the rig round the platform, keeping its distance.
  tr::GameObject& rig = *f.find("CameraHome");
  const tr::Vec3 centre = f.find("Platform")->transform().position();
  const float distance = glm::distance(rig.transform().position(), centre);
  const tr::Vec3 before = rig.transform().position();
  tr::Input& in = f.engine->input();
  const tr::ScreenInfo s = f.engine->screen();
  in.feedMousePosition({s.width * 0.5f, s.height * 0.5f});
  in.feedMouseButton(0, true);
  // This frame lets the press register at the screen's centre before the mouse moves, which gives
  // the drag its starting point.
  f.frames(1);
  in.feedMousePosition({s.width * 0.6f, s.height * 0.5f});
  f.frames(10);
  in.feedMouseButton(0, false);
  f.frames(1);
  // The two distance checks belong together: the rig must have moved by more than 0.5, yet stay as
  // far from the platform as before, so it circled and did not zoom.
  EXPECT_GT(glm::distance(rig.transform().position(), before), 0.5f);
  EXPECT_NEAR(glm::distance(rig.transform().position(), centre), distance, 0.05f);
  EXPECT_FALSE(f.component<CameraHandlerHome>("CameraHome").isRotating);
}
