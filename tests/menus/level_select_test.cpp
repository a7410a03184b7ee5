// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/menus.h"
#include "menus/free_ride_scene_manager.h"
#include "menus/level_scene_manager.h"

using test::MenuFixture;

namespace {

// Drives the level selection screen and the free-ride overlay from seeded stored values. "LevelOn"
// says how far the player has got, so levels up to that number are open, and "LastLevel" picks the
// page and the highlighted level when the screen opens. Choosing an open level stores "LevelNo",
// and Play then starts the scene fader, whose running transition is the sign that a level starts.
// Level numbers count from 1, but the button list and the pages count from 0.
LevelSceneManager& levels(MenuFixture& f) {
  return f.component<LevelSceneManager>("LevelSceneManager");
}
bool locked(MenuFixture& f, int level) {
  return levels(f)
      .levelButtons[static_cast<std::size_t>(level - 1)]
      ->findChild("Locked")
      ->activeSelf();
}
bool glowing(MenuFixture& f, int level) {
  return levels(f)
      .levelButtons[static_cast<std::size_t>(level - 1)]
      ->findChild("Glow")
      ->activeSelf();
}
// Builds a button's name from its level, with five levels to a stage: for level 15, 14 / 5 + 1 = 3
// and 14 % 5 + 1 = 5, giving "s3l5_btn".
std::string button(int level) {
  return "s" + std::to_string((level - 1) / 5 + 1) + "l" + std::to_string((level - 1) % 5 + 1) +
         "_btn";
}

}  // namespace

TEST(LevelSelection, AFreshInstallOpensLevelOneOnTheFirstPage) {
  MenuFixture f;
  f.open("LevelScene");
  // Nothing was stored before, so opening the screen is what writes these starting values.
  EXPECT_EQ(f.pref("LevelOn"), 1);
  EXPECT_EQ(f.pref("LastLevel"), 1);
  EXPECT_EQ(f.pref("Screen_no"), 1);
  EXPECT_FALSE(locked(f, 1));
  EXPECT_TRUE(glowing(f, 1));
  for (int n = 2; n <= 30; ++n) EXPECT_TRUE(locked(f, n)) << n;
  EXPECT_EQ(levels(f).levelPageIndex, 0);
  EXPECT_FALSE(f.shown("PrevButton"));
  EXPECT_TRUE(f.shown("NextButton"));
  EXPECT_EQ(f.text("StageName"), "NOVICE TRACKS");
  f.click("PlayButton");
  EXPECT_EQ(f.pref("LevelNo"), 1);
  EXPECT_EQ(f.pref("Mode"), 2);
  EXPECT_TRUE(f.component<SceneFader>("SceneFader").transitionRunning());
}

TEST(LevelSelection, TheRememberedLevelOpensItsPageAndTheStripGlidesThere) {
  MenuFixture f;
  f.store->setInt("LevelOn", 20);
  f.store->setInt("LastLevel", 15);
  f.open("LevelScene");
  // A page is not a level number: level 15 opens page 9, and the last page is 20.
  EXPECT_EQ(levels(f).levelPageIndex, 9);
  EXPECT_EQ(levels(f).levelGameIndex, 15);
  EXPECT_TRUE(glowing(f, 15));
  f.seconds(2.f);
  // Each page moves the strip by half a screen, so page 9 puts it four and a half screen widths to
  // the left. The half is taken in whole pixels first.
  const int target = -(f.engine->screen().width / 2) * 9;
  EXPECT_NEAR(f.find("LevelsContentView")->transform().position().x, target, 1.f);
  // The glided strip puts level 15's button on the screen.
  const tr::Rect r =
      f.find(button(15))->getComponent<tr::RectTransform>()->screenRect(f.engine->screen());
  EXPECT_GE(r.x, 0.f);
  EXPECT_LE(r.x + r.width, static_cast<float>(f.engine->screen().width));
}

TEST(LevelSelection, PagingStopsAtBothEndsAndNamesTheStage) {
  MenuFixture f;
  f.open("LevelScene");
  f.click("PrevButton");
  EXPECT_EQ(levels(f).levelPageIndex, 0);
  // More steps than there are pages, so the count has to stop at 20 instead of running on to 25.
  for (int i = 0; i < 25; ++i) levels(f).nextLevelPage();
  EXPECT_EQ(levels(f).levelPageIndex, 20);
  EXPECT_FALSE(levels(f).nextBtn->activeSelf());
  EXPECT_TRUE(levels(f).prevBtn->activeSelf());
  EXPECT_EQ(f.text("StageName"), "EXTREME TRACKS");
  levels(f).prevLevelPage();
  EXPECT_EQ(levels(f).levelPageIndex, 19);
  while (levels(f).levelPageIndex > 3) levels(f).prevLevelPage();
  EXPECT_EQ(f.text("StageName"), "EXPERT TRACKS");
}

// The strip holds the level table's levels, each with its button s<S>l<L>_btn and its handler
// stage<S>levelBtn<L>Action by its stage and its place in the stage, and nothing past them.
TEST(LevelSelection, EveryLevelOfTheTableHasItsButtonAndItsHandler) {
  MenuFixture f;
  // Opens all 30 levels, since the handler of a locked one would not store its number.
  f.store->setInt("LevelOn", 30);
  f.open("LevelScene");
  LevelSceneManager& m = levels(f);
  const LevelTable& table = levelTable();
  ASSERT_EQ(m.levelButtons.size(), static_cast<std::size_t>(table.count()));
  for (int n = 1; n <= table.count(); ++n) {
    const std::string stage = std::to_string(table.level(n).stage);
    const std::string place = std::to_string(table.placeInStage(n));
    tr::GameObject* b = f.find("s" + stage + "l" + place + "_btn");
    ASSERT_TRUE(b) << n;
    EXPECT_EQ(b, m.levelButtons[static_cast<std::size_t>(n - 1)].get()) << n;
    EXPECT_EQ(b->findChild("Number")->getComponent<tr::Text>()->text, std::to_string(n));
    EXPECT_EQ(b->findChild("Stage")->getComponent<tr::Text>()->text,
              table.stageTitle(table.level(n).stage));
    // callOperation() gives back something true when the call fails, so false here means the
    // handler was found and ran. The stage 7 call further down relies on the opposite.
    ASSERT_FALSE(tr::callOperation(m, "stage" + stage + "levelBtn" + place + "Action", {}));
    EXPECT_EQ(m.levelGameIndex, n);
    EXPECT_EQ(f.pref("LevelNo"), n);
  }
  EXPECT_TRUE(tr::callOperation(m, "stage7levelBtn1Action", {})) << "no level 31";
  EXPECT_FALSE(f.find("s7l1_btn"));
}

TEST(LevelSelection, ALockedLevelOnlyMovesTheHighlightAwayAndCannotStart) {
  MenuFixture f;
  f.store->setInt("LevelOn", 3);
  f.store->setInt("LevelNo", 1);
  f.open("LevelScene");
  f.click(button(4));
  EXPECT_FALSE(glowing(f, 1));
  EXPECT_FALSE(glowing(f, 4));
  EXPECT_EQ(f.pref("LevelNo"), 1);
  // Level 1 is still the stored level, but Play does not fall back to it once a locked card has
  // been clicked.
  f.click("PlayButton");
  EXPECT_FALSE(f.component<SceneFader>("SceneFader").transitionRunning());
  f.click(button(2));
  EXPECT_EQ(f.pref("LevelNo"), 2);
  EXPECT_EQ(f.pref("StageOn"), 1);
  EXPECT_TRUE(glowing(f, 2));
}

TEST(LevelSelection, StoredValuesOutOfRangeStartTheScreenSoundly) {
  struct Case {
    int levelOn, lastLevel;
    int levelOnAfter, page, selected;
    bool level30Open;
  };
  // A "LevelOn" of 0 is raised to 1, while 99 is kept and opens everything. A "LastLevel" of -5
  // selects level 1, but 99 stays selected on page 0, and it is Play that turns it down.
  for (const Case& c : {Case{0, 1, 1, 0, 1, false}, Case{99, 30, 99, 20, 30, true},
                        Case{5, -5, 5, 0, 1, false}, Case{5, 99, 5, 0, 99, false}}) {
    MenuFixture f;
    f.store->setInt("LevelOn", c.levelOn);
    f.store->setInt("LastLevel", c.lastLevel);
    f.open("LevelScene");
    EXPECT_EQ(f.pref("LevelOn"), c.levelOnAfter);
    EXPECT_EQ(levels(f).levelPageIndex, c.page) << c.lastLevel;
    EXPECT_EQ(levels(f).levelGameIndex, c.selected) << c.lastLevel;
    EXPECT_EQ(!locked(f, 30), c.level30Open);
    // Play never starts a level the strip does not have.
    f.click("PlayButton");
    const bool starts = c.selected >= 1 && c.selected <= 30;
    EXPECT_EQ(f.component<SceneFader>("SceneFader").transitionRunning(), starts) << c.lastLevel;
  }
}

TEST(LevelSelection, TheTopBarMakesRoomForTheBannerOnlyAtTheHeightThatNeedsIt) {
  // Both runs use the same 2340x1080 screen and differ only in density: 420 needs an offset of 8,
  // 480 needs none.
  for (auto [dpi, offset] : {std::pair{420.f, 8}, std::pair{480.f, 0}}) {
    tr::EngineConfig config;
    config.screen = {2340, 1080, dpi};
    MenuFixture f(nullptr, config);
    f.open("LevelScene");
    EXPECT_EQ(levels(f).topSpace, offset);
    // The offset is negated because moving the bar down lowers its y.
    EXPECT_EQ(f.find("TopView")->transform().localPosition().y, -static_cast<float>(offset));
  }
}

TEST(FreeRide, RidesOpenOnceEveryLevelIsDone) {
  // "LevelOn" is the level still to be done, so 30 means the last one is unfinished and only 31
  // means that all are complete.
  for (auto [levelOn, open] : {std::pair{30, false}, std::pair{31, true}}) {
    MenuFixture f;
    f.store->setInt("LevelOn", levelOn);
    f.open("IndexScene");
    f.click("FreeRideButton");
    f.frames(1);
    for (const char* ride : {"s1l1_btn", "s1l2_btn", "s1l3_btn"}) {
      tr::GameObject& b = *f.find(ride);
      EXPECT_EQ(b.findChild("PlayNow")->activeSelf(), open) << levelOn;
      EXPECT_EQ(b.findChild("TryNow")->activeSelf(), !open) << levelOn;
      EXPECT_EQ(b.findChild("Locked")->activeSelf(), !open) << levelOn;
    }
    EXPECT_EQ(FreeRideScenemanager::isfreeridescene, 1);
  }
}

TEST(FreeRide, NoVideoReadyShowsOneShortNoticeAndAskesForOne) {
  MenuFixture f;
  f.open("IndexScene");
  f.click("FreeRideButton");
  f.frames(1);
  f.click("s1l2_btn", "TryNow");
  EXPECT_EQ(FreeRideScenemanager::btnid, 2);
  EXPECT_EQ(f.text("AdNotLoaded"), "Ad not loaded");
  f.seconds(0.3f);
  f.click("s1l2_btn", "TryNow");  // a second try while the notice shows starts no second one
  // 0.3 + 0.25 = 0.55 s after the first try its notice has gone. One restarted by the second try
  // would be only 0.25 s old and still showing.
  f.seconds(0.25f);
  EXPECT_EQ(f.text("AdNotLoaded"), "");
  EXPECT_EQ(f.active(), "IndexScene");
}

TEST(FreeRide, ARewardOpensTheRideAndFadesIntoIt) {
  MenuFixture f;
  f.open("IndexScene");
  f.click("FreeRideButton");
  f.frames(1);
  // The ride has to be chosen before the reward arrives, because the reward itself does not say
  // which one it is for.
  f.component<FreeRideScenemanager>("FreeRideScenemanager").setBtnId(2);
  f.component<FreeRideScenemanager>("FreeRideScenemanager").successfreeTrialbtn();
  EXPECT_EQ(f.pref("Mode"), 1);
  // The second ride is stored as level 4, with mode 1 where ordinary levels store 2.
  EXPECT_EQ(f.pref("LevelNo"), 4);
  EXPECT_TRUE(f.find("s1l2_btn")->findChild("PlayNow")->activeSelf());
  EXPECT_FALSE(f.find("s1l2_btn")->findChild("TryNow")->activeSelf());
  EXPECT_TRUE(f.component<SceneFader>("SceneFader").transitionRunning());
}

TEST(FreeRide, ClosingOverTheHomeScreenLeavesItAndOverTheGameGoesHome) {
  MenuFixture f;
  f.open("IndexScene");
  f.click("FreeRideButton");
  f.frames(1);
  f.click("CloseButton");
  f.frames(2);
  EXPECT_EQ(f.engine->scenes().sceneByName("FreeRideScene"), nullptr);
  EXPECT_EQ(f.active(), "IndexScene");
  EXPECT_EQ(FreeRideScenemanager::isfreeridescene, 0);

  f.open("GameScene", false);
  f.engine->scenes().loadScene("FreeRideScene", tr::LoadMode::Additive);
  f.frames(1);
  // Loading the overlay additively leaves the game as the active scene, which is how closing it
  // here differs from closing it over the home screen.
  EXPECT_EQ(f.active(), "GameScene");
  f.click("CloseButton");
  f.frames(2);
  EXPECT_EQ(f.active(), "IndexScene");
}

TEST(LevelSelection, EachCardShowsTheMedalItsLevelWasCompletedWith) {
  MenuFixture f;
  f.store->setInt("LevelOn", 6);
  // The stored numbers rise with the medal: 1 is bronze, 2 silver and 3 gold.
  f.store->setInt("Medal_1", 3);
  f.store->setInt("Medal_2", 1);
  f.store->setInt("Medal_3", 2);
  f.store->setInt("Medal_4", 7);  // not a medal: none shows
  f.open("LevelScene");
  const struct {
    int level;
    const char* shown;
  } cards[] = {{1, "GOLD"}, {2, "BRONZE"}, {3, "SILVER"}, {4, ""}, {5, ""}, {30, ""}};
  for (const auto& c : cards) {
    tr::GameObject* badges =
        levels(f).levelButtons[static_cast<std::size_t>(c.level - 1)]->findChild("Medal");
    ASSERT_NE(badges, nullptr);
    std::string shown;
    for (tr::GameObject* b : badges->children()) {
      // Names are joined, so two badges lit at once would give a longer string and fail the
      // comparison.
      if (b->activeSelf()) shown += b->name();
    }
    EXPECT_EQ(shown, c.shown) << "level " << c.level;
  }
}
