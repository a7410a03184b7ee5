// SPDX-License-Identifier: MIT
#include "menus/level_scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "menus/settings_scene_manager.h"
#include "platform/prefs.h"
#include "run_state/medals.h"
#include "run_state/pref_keys.h"
#include "run_state/replay_watch.h"
#include "services/replay_shelf.h"

// Runs the level strip both screens share. start() reads the stored progress, dresses the cards
// with locks, medals and watch buttons, and turns to the page of the last level; selectLevel()
// then picks a card and OpenLevel() fades into the game. The preferences carry the state between
// scenes: kLevelOn is the highest open level, kLastLevel the remembered one and kLevelNo the
// chosen one. Page turns change levelPageIndex, and the DoCheck() routine slides the strip after
// it. Levels count from 1, so level n sits at levelButtons[n - 1].
int LevelSceneManager::No_of_Coins = 1000;
int FreeRideManager::No_of_Coins = 1000;

// One empty reference a level from the outset, so the surface's field accessors and the loops
// below can index by level before the scene has filled them.
LevelStrip::LevelStrip() : levelButtons(static_cast<std::size_t>(levels())) {}

int LevelStrip::pageOfLevel(int level) {
  return levelTable().pageOf(level);
}

void LevelStrip::start() {
  levelGameIndex = 1;
  checkNextPrevBtnShown();
  startRoutine(DoCheck());
  getManagers();
  tr::GameObject* fader = engine().find("SceneFader");
  // Stored values below 1 are raised first, because the locks and the glow set below read both:
  // level 1 is then open at the least.
  if (tr::Prefs::getInt(pref::kLevelOn) < 1) tr::Prefs::setInt(pref::kLevelOn, 1);
  if (tr::Prefs::getInt(pref::kLastLevel) < 1) tr::Prefs::setInt(pref::kLastLevel, 1);
  // Has to run before LevelPageIndex_No(): checkLevelsLocked() returns at once unless the page is
  // 0, and the cards of the whole strip get their locks in this one pass.
  checkLevelsLocked();
  showMedals();
  showWatchBest();
  if (fader) {
    scenefaderObj = fader;
    scenefader = fader->getComponent<SceneFader>();
  }
  // A negative stored balance shows as 0; the store itself is not changed.
  coins() = std::max(0, tr::Prefs::getInt(pref::kCoins));
  if (tr::Text* t = coinsText.get()) t->text = std::to_string(coins());
  levelGameIndex = tr::Prefs::getInt(pref::kLastLevel);
  LevelPageIndex_No();
  checkNextPrevBtnShown();
  tr::Prefs::setInt(pref::kScreenNo, 1);
  topSpace = CalculateHeight();
  // Below the banner too, while one shows: its controls stay in reach.
  moveDown(topView, topSpace + bannerSpace_);
  // The remembered level is the one play starts, so it is the one selected.
  if (levelGameIndex >= 1 && levelGameIndex <= levels()) {
    selectedLevel = levelButtons[static_cast<std::size_t>(levelGameIndex - 1)];
  }
}

void LevelStrip::update() {
  // The back key leads home; on the desktop too, where Escape is the back key.
  if (engine().input().getKeyDown(tr::Key::Escape) && !tr::activeInHierarchy(loading)) {
    backBtnAction();
  }
}

void LevelStrip::getManagers() {
  // Sets the banner height that start() adds to topSpace, so it has to run before the top view is
  // moved down.
  bannerSpace_ = joinAppDelegate(engine(), appdel, audio);
}

void LevelStrip::checkLevelsLocked() {
  if (levelPageIndex != 0) return;
  for (int n = 1; n <= levels(); ++n) {
    if (tr::GameObject* b = levelButtons[static_cast<std::size_t>(n - 1)].get()) {
      setLockInLevelName(*b, 0, n);
    }
  }
}

void LevelStrip::showMedals() {
  for (int n = 1; n <= levels(); ++n) {
    tr::GameObject* b = levelButtons[static_cast<std::size_t>(n - 1)].get();
    tr::GameObject* badges = b ? b->findChild("Medal") : nullptr;
    if (!badges) continue;
    const std::string earned = medalName(storedBest(n).medal);
    // A badge is matched by its object name, so renaming one in the scene hides it; when none
    // matches the medal's name, they are all off.
    for (tr::GameObject* badge : badges->children()) badge->setActive(badge->name() == earned);
  }
}

void LevelStrip::showWatchBest() {
  const std::optional<ReplayShelf>& shelf = ReplayShelf::session();
  for (int n = 1; n <= levels(); ++n) {
    tr::GameObject* b = levelButtons[static_cast<std::size_t>(n - 1)].get();
    tr::GameObject* watch = b ? b->findChild(watchBestName(n)) : nullptr;
    if (!watch) continue;
    // Only an open level's card: a shut one shows its lock there.
    std::error_code ec;
    // The error_code overload answers false when the file can't be examined, where the other one
    // would throw out of start().
    watch->setActive(shelf && n <= tr::Prefs::getInt(pref::kLevelOn) &&
                     std::filesystem::is_regular_file(shelf->bestPath(n), ec));
  }
}

void LevelStrip::watchBest(int level) {
  const std::optional<ReplayShelf>& shelf = ReplayShelf::session();
  std::optional<Replay> best = shelf ? shelf->best(level) : std::nullopt;
  if (!best) {
    // The shelf has set a file that no longer reads aside, and the log says why.
    const std::string text = unplayableNotice("level " + std::to_string(level) +
                                              "'s best run is not kept or no longer reads");
    replayWatch().problem = text;
    engine().application().addNotice(text);
    // Loading may just have set the file aside, so the buttons are worked out again and this one
    // goes if its file has.
    showWatchBest();
    return;
  }
  replayWatch().ask(std::move(*best));
}

std::string LevelStrip::watchBestName(int level) {
  return "WatchBestButton" + std::to_string(level);
}

void LevelStrip::setLockInLevelName(tr::GameObject& levelObj, int, int level) {
  const int levelOn = tr::Prefs::getInt(pref::kLevelOn);
  const int last = tr::Prefs::getInt(pref::kLastLevel);
  for (const auto& child : levelObj.children()) {
    if (child->compareTag("LevelLockedLayer")) child->setActive(levelOn < level);
    // Only switches the glow on. glowImageLevel remembers the card so that selectLevel() can
    // switch it off when another is picked.
    if (child->compareTag("GlowLayer") && last == level) {
      child->setActive(true);
      glowImageLevel = &levelObj;
    }
  }
}

void LevelStrip::setGlowInLevelActive(tr::GameObject& levelObj, int level) {
  for (const auto& child : levelObj.children()) {
    if (!child->compareTag("GlowLayer")) continue;
    child->setActive(false);
    // Compares with the stored kLevelNo, so showGameScene() has to store the level before calling
    // this, or the card would stay dark.
    if (level == tr::Prefs::getInt(pref::kLevelNo)) child->setActive(true);
  }
}

void LevelStrip::setGlowInLevelDeactive(tr::GameObject& levelObj, int) {
  for (const auto& child : levelObj.children()) {
    if (child->compareTag("GlowLayer")) child->setActive(false);
  }
}

void LevelStrip::selectLevel(int level) {
  if (level < 1 || level > levels()) return;
  // The old card loses its glow before the selection moves, which keeps two cards from glowing at
  // once.
  if (tr::GameObject* g = glowImageLevel.get()) setGlowInLevelDeactive(*g, levelGameIndex);
  levelGameIndex = level;
  selectedLevel = levelButtons[static_cast<std::size_t>(level - 1)];
  showGameScene();
}

void LevelStrip::showGameScene() {
  // With level 3 the highest open one, picking level 5 ends here: nothing is stored and no glow is
  // lit. OpenLevel() makes the same test, so play does not start it either.
  if (tr::Prefs::getInt(pref::kLevelOn) < levelGameIndex) return;
  tr::Prefs::setInt(pref::kStageOn, levelPageIndex + 1);
  tr::Prefs::setInt(pref::kLevelNo, levelGameIndex);
  if (tr::GameObject* b = selectedLevel.get()) {
    setGlowInLevelActive(*b, levelGameIndex);
    glowImageLevel = b;
  }
}

void LevelStrip::OpenLevel() {
  if (tr::Prefs::getInt(pref::kLevelOn) < levelGameIndex) return;
  // A remembered level outside the strip opens nothing (the stored value was damaged).
  if (levelGameIndex < 1 || levelGameIndex > levels()) return;
  tr::Prefs::setInt(pref::kLevelNo, levelGameIndex);
  tr::setActive(loading, true);
  if (SceneFader* f = scenefader.get()) f->Transition("GameScene");
  if (writesMode()) tr::Prefs::setInt(pref::kMode, 2);
}

void LevelStrip::checkNextPrevBtnShown() {
  // Both buttons come on first, so leaving an end page brings its button back; with a single page
  // both end up hidden.
  tr::setActive(prevBtn, true);
  tr::setActive(nextBtn, true);
  if (levelPageIndex == levelTable().lastPage()) tr::setActive(nextBtn, false);
  if (levelPageIndex == 0) tr::setActive(prevBtn, false);
  tr::Text* title = currentStageName.get();
  if (!title) return;
  // The stage titles name the first pages, one each; further pages carry the stage their
  // levels belong to (the first level shown on the page).
  const LevelTable& table = levelTable();
  if (levelPageIndex < static_cast<int>(table.stages.size())) {
    title->text = table.stageTitle(levelPageIndex + 1) + " TRACKS";
  } else {
    // Walks to the first level of the page, relying on pages that never fall as levels rise. With
    // 2 stages and pages holding levels 1-4, 5-8 and 9-12, page 2 stops at level 9 and takes that
    // level's stage. The bound keeps first a valid level even if no page matches.
    int first = 1;
    while (first < levels() && pageOfLevel(first) < levelPageIndex) ++first;
    title->text = table.stageTitle(table.level(first).stage) + " TRACKS";
  }
}

void LevelStrip::nextLevelPage() {
  if (levelPageIndex == levelTable().lastPage()) return;
  ++levelPageIndex;
  checkNextPrevBtnShown();
}

void LevelStrip::prevLevelPage() {
  if (levelPageIndex == 0) return;
  --levelPageIndex;
  checkNextPrevBtnShown();
}

void LevelStrip::LevelPageIndex_No() {
  const int last = tr::Prefs::getInt(pref::kLastLevel);
  // A remembered level beyond the table leaves the page as it was.
  if (last >= 1 && last <= levels()) levelPageIndex = pageOfLevel(last);
}

int LevelStrip::CalculateHeight() const {
  const tr::ScreenInfo& s = engine().screen();
  // Turns pixels into density-independent units, where 160 dpi counts as 1. A height of 1080 at
  // 420 dpi has density 2.625 and gives 411, so 8 is returned; at 480 dpi it gives 360, so 0. A
  // dpi of 0 also ends in 0 rather than a division by zero.
  const float density = s.dpi / 160.f;
  const int height = density > 0.f ? static_cast<int>(static_cast<float>(s.height) / density) : 0;
  return height >= 411 && height <= 414 ? 8 : 0;
}

tr::Routine LevelStrip::DoCheck() {
  while (true) {
    if (tr::GameObject* strip = levelsContentView.get()) {
      // Pages are half a screen wide: at a width of 1920, page 2 puts the strip at x = -1920.
      // Worked out anew each frame, so a page turn or a resize during a slide is followed.
      const int target = -(engine().screen().width / 2) * levelPageIndex;
      tr::Transform& t = strip->transform();
      const tr::Vec3 p = t.position();
      if (static_cast<int>(p.x) != target) {
        // Moves a share of the distance left, so the strip slows as it arrives: a frame of 0.02 s
        // covers a fifth of it.
        t.setPosition(tr::math::lerp(p, tr::Vec3(static_cast<float>(target), p.y, p.z),
                                     10.f * engine().time().deltaTime));
      }
    }
    co_await tr::next_frame();
  }
}

void LevelStrip::backBtnAction() {
  engine().scenes().loadScene("IndexScene");
}

void LevelStrip::settingsBtnAction() {
  engine().scenes().loadScene("SettingsScene");
}

namespace {

// Each level's name in a family, by its stage and its place in the stage, level 1 first.
template <class Name>
std::vector<std::string> levelNames(Name name) {
  const LevelTable& table = levelTable();
  std::vector<std::string> n;
  for (int level = 1; level <= table.count(); ++level) {
    n.push_back(name(table.level(level).stage, table.placeInStage(level)));
  }
  return n;
}

}  // namespace

std::string_view LevelStrip::buttonName(std::size_t index) {
  // Built on the first call and kept unchanged, so the returned views stay valid. If stage 1 has 5
  // levels, index 5 gives "s2l1_btn"; an index past the last level throws.
  static const auto names = levelNames([](int stage, int position) {
    return "s" + std::to_string(stage) + "l" + std::to_string(position) + "_btn";
  });
  return names.at(index);
}

std::string_view LevelStrip::handlerName(std::size_t index) {
  // Numbered by the same stage and place as buttonName(), so one index means the same level in
  // both.
  static const auto names = levelNames([](int stage, int position) {
    return "stage" + std::to_string(stage) + "levelBtn" + std::to_string(position) + "Action";
  });
  return names.at(index);
}
