// SPDX-License-Identifier: MIT
#pragma once
// Level selection: every level of the level table on one strip of half-screen pages (the table
// gives each level's stage and page, and the stages' titles), lock overlays and the highlight of
// the level played last; play fades into the game scene.
// `FreeRideManager` is the same screen with its own coin copy and a play control that keeps the
// stored mode.
#include <string>
#include <vector>

#include "app_shell/app_delegate.h"
#include "app_shell/scene_fader.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run_state/level_rules.h"

class LevelStrip : public tr::Component {
 public:
  LevelStrip();

  int levelPageIndex = 0;
  int levelGameIndex = 1;
  tr::ObjectRef levelsContentView;
  tr::ObjectRef prevBtn;
  tr::ObjectRef nextBtn;
  tr::Ref<tr::Text> currentStageName;
  std::vector<tr::ObjectRef> levelButtons;  // s1l1_btn …, level by level, one per level
  tr::Ref<SceneFader> scenefader;
  tr::ObjectRef scenefaderObj;
  tr::ObjectRef loading;
  tr::Ref<tr::Text> coinsText;
  tr::ObjectRef selectedLevel;
  tr::ObjectRef glowImageLevel;
  tr::ObjectRef topView;
  int topSpace = 0;
  tr::Ref<appDelegate> appdel;
  tr::Ref<tr::AudioSource> audio;

  void start() override;
  void update() override;

  void selectLevel(int level);
  void nextLevelPage();
  void prevLevelPage();
  void OpenLevel();
  void backBtnAction();
  void settingsBtnAction();

  void checkNextPrevBtnShown();
  void checkLevelsLocked();
  // Each level's medal on its card: the card's "Medal" child holds one badge per medal.
  void showMedals();
  // "WATCH BEST" on each card whose level has a best run kept: it plays that run in the window
  // and comes back here.
  void showWatchBest();
  void watchBest(int level);
  void setLockInLevelName(tr::GameObject& levelObj, int stage, int level);
  void setGlowInLevelActive(tr::GameObject& levelObj, int level);
  void setGlowInLevelDeactive(tr::GameObject& levelObj, int level);
  void showGameScene();
  void LevelPageIndex_No();
  int CalculateHeight() const;
  void getManagers();
  tr::Routine DoCheck();

  // The page that shows `level` at start-up.
  static int pageOfLevel(int level);
  static int levels() { return levelTable().count(); }
  // The surface both screens share; `Self` is the screen's own class.
  template <class Self>
  static void describeStrip(auto& s) {
    s.field("levelPageIndex", &LevelStrip::levelPageIndex);
    s.field("levelGameIndex", &LevelStrip::levelGameIndex);
    s.field("levelsContentView", &LevelStrip::levelsContentView);
    s.field("prevBtn", &LevelStrip::prevBtn);
    s.field("nextBtn", &LevelStrip::nextBtn);
    s.field("currentStageName", &LevelStrip::currentStageName);
    for (std::size_t i = 0; i < static_cast<std::size_t>(levels()); ++i) {
      s.field(buttonName(i), [i](Self& c) -> tr::ObjectRef& { return c.levelButtons.at(i); });
    }
    s.field("scenefader", &LevelStrip::scenefader);
    s.field("scenefaderObj", &LevelStrip::scenefaderObj);
    s.field("loading", &LevelStrip::loading);
    s.field("coinsText", &LevelStrip::coinsText);
    s.field("selectedLevel", &LevelStrip::selectedLevel);
    s.field("glowImageLevel", &LevelStrip::glowImageLevel);
    s.field("topView", &LevelStrip::topView);
    s.field("topSpace", &LevelStrip::topSpace);
    s.field("appdel", &LevelStrip::appdel);
    s.field("audio", &LevelStrip::audio);
    // The level handlers, stage<S>levelBtn<L>Action: the L-th level of stage S.
    for (int n = 1; n <= levels(); ++n) {
      s.op(handlerName(static_cast<std::size_t>(n - 1)), [n](Self& c) { c.selectLevel(n); });
    }
    s.op("selectLevel", static_cast<void (Self::*)(int)>(&LevelStrip::selectLevel));
    s.op("watchBest", static_cast<void (Self::*)(int)>(&LevelStrip::watchBest));
    s.op("nextLevelPage", static_cast<void (Self::*)()>(&LevelStrip::nextLevelPage));
    s.op("prevLevelPage", static_cast<void (Self::*)()>(&LevelStrip::prevLevelPage));
    s.op("OpenLevel", static_cast<void (Self::*)()>(&LevelStrip::OpenLevel));
    s.op("backBtnAction", static_cast<void (Self::*)()>(&LevelStrip::backBtnAction));
    s.op("settingsBtnAction", static_cast<void (Self::*)()>(&LevelStrip::settingsBtnAction));
  }
  // Of level index + 1: "s1l1_btn" …, "stage1levelBtn1Action" …
  static std::string_view buttonName(std::size_t index);
  static std::string_view handlerName(std::size_t index);
  // The card's watch button: "WatchBestButton1" …
  static std::string watchBestName(int level);

 protected:
  int bannerSpace_ = 0;  // the banner's height while one shows
  virtual int& coins() = 0;
  virtual bool writesMode() const = 0;
};

class LevelSceneManager : public tr::WithSurface<LevelSceneManager, LevelStrip> {
 public:
  static constexpr const char* kType = "LevelSceneManager";
  static int No_of_Coins;  // the balance the menus show
  static void describe(auto& s) {
    s.classField("No_of_Coins", &No_of_Coins);
    describeStrip<LevelSceneManager>(s);
  }

 protected:
  int& coins() override { return No_of_Coins; }
  bool writesMode() const override { return true; }
};

class FreeRideManager : public tr::WithSurface<FreeRideManager, LevelStrip> {
 public:
  static constexpr const char* kType = "FreeRideManager";
  static int No_of_Coins;
  static void describe(auto& s) {
    s.classField("No_of_Coins", &No_of_Coins);
    describeStrip<FreeRideManager>(s);
  }

 protected:
  int& coins() override { return No_of_Coins; }
  bool writesMode() const override { return false; }
};
