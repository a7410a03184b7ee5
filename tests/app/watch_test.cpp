// SPDX-License-Identifier: MIT
// Watching a replay from the completion panel: the run just finished, played again in an engine
// of its own through the frame loop, back on the panel as it was, with nothing the player keeps
// touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "app/frame_loop.h"
#include "app/watch_session.h"
#include "autopilot/level_run.h"
#include "content/catalogue.h"
#include "level_play/replay_player.h"
#include "level_play/replay_recorder.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "run_state/key_binding_prefs.h"
#include "run_state/pref_keys.h"
#include "run_state/replay_watch.h"
#include "run_state/run_state.h"
#include "services/replay_shelf.h"

namespace {

namespace fs = std::filesystem;

// The autopilot's run of level 2 (the shortest), once for every test here.
const Replay& levelTwo() {
  // Built on the first call and shared by every later test, so the autopilot plays the level just
  // once per process; callers that need a changed replay must copy it.
  static const Replay replay = [] {
    autopilot::LevelDataRoutes routes;
    autopilot::LevelResult r = autopilot::runLevel({.level = 2}, routes);
    // A failed run is reported against whichever test called first and leaves an empty Replay
    // behind. SetUp's check for frames then stops each test that would have played it.
    EXPECT_TRUE(r.completed && r.replay) << r.failure;
    return r.replay.value_or(Replay{});
  }();
  return replay;
}

// Every file under `dir` and its bytes; SQLite's shared-memory index is no part of the store.
std::map<std::string, std::string> filesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& f : fs::recursive_directory_iterator(dir)) {
    if (!f.is_regular_file() || f.path().string().ends_with("-shm")) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Keys are relative to `dir`, which is why the tests can look for "prefs.sqlite" and the
    // prefix "replays/" whatever the temporary directory is called.
    files[fs::relative(f.path(), dir).string()] = bytes.str();
  }
  return files;
}

// The player's session: a store on disk with its replay shelf beside it, the level played to
// its completion panel (the autopilot's inputs standing in for the player's), and the frame
// loop that serves the panel's buttons.
struct Watching : ::testing::Test {
  // Declaration order matters: members are destroyed in reverse, so the binding goes before the
  // store it refers to, and the directory outlives the open store file.
  test::TempDir tmp{"threeroads-watch"};
  tr::OpenedPreferenceStore opened = tr::openPreferenceStore(tmp.path() / "prefs.sqlite");
  tr::Prefs::Binding binding{*opened.store};
  std::unique_ptr<tr::Engine> engine;
  std::optional<app::FrameLoop> loop;
  // Not owned: it points at a component inside `engine`, and is good only while that engine and
  // its GameScene live.
  ReplayRecorder* recorder = nullptr;

  void SetUp() override {
    // A fatal failure here skips the test body but still runs TearDown, which therefore has to
    // cope with `loop` and `engine` never having been set.
    ASSERT_FALSE(levelTwo().frames.empty());
    // The watch state is global to the process; without the reset, `watched` would carry over from
    // an earlier test and the exact counts expected below would fail.
    replayWatch() = ReplayWatch{};
    // The shelf has to be in place before the level is played, since completing it is what files
    // the run under "replays".
    ReplayShelf::session().emplace(tmp.path() / "replays");
    const Replay& run = levelTwo();
    ReplayPlayer::writeStore(run);
    // Asked for a rating once already: level 2 ends on the completion panel, not the prompt.
    tr::Prefs::setInt(pref::kFirstRate, 1);
    tr::EngineConfig config;
    // Seed and screen come from the recording, because the recorded inputs lead to the same
    // outcome only from the same starting conditions.
    config.seed = run.random.seed;
    config.screen = run.screen;
    engine = std::make_unique<tr::Engine>(config);
    engine->input().setBindings(loadKeyBindings());
    content::registerScenes(engine->catalogue());
    engine->scenes().loadScene("GameScene");
    recorder = engine->findAny("GameSceneManager")->getComponent<ReplayRecorder>();
    ReplayPlayer player(run);
    player.begin(*engine);
    // Ticks the engine directly, as the frame loop does not exist yet. It stops as soon as the
    // recorder has finished, and the recorded length bounds it if the run goes astray.
    for (std::uint32_t f = 0; f < run.outcome.frames && !recorder->finished; ++f) {
      engine->tick(player.feed(*engine, f));
    }
    ASSERT_TRUE(recorder->finished && recorder->replay().outcome.completed);
    loop.emplace(*engine, nullptr, app::FrameSource::fixed());
    loop->run(240);  // the panel slides in; the completion's writes are all made
    ASSERT_TRUE(panelShown());
  }
  void TearDown() override {
    // The loop was built on a reference to the engine, so it must go first.
    loop.reset();
    engine.reset();
    ReplayShelf::session().reset();
  }

  bool panelShown() { return engine->findAny("GameCompletePanel")->activeInHierarchy(); }
  void press(const std::string& name) {
    // A fatal assertion leaves only this helper, not the calling test, so callers go on to check
    // for themselves that the watch began.
    ASSERT_TRUE(engine->eventSystem().click(*engine->findAny(name))) << name;
  }
  // Frames until the watch is over, at most `limit`; the frames it took.
  int watchToTheEnd(int limit) {
    // A result equal to `limit` may mean the watch is still on, so callers check `watching`
    // afterwards; a watch already over gives 0.
    int n = 0;
    while (replayWatch().watching && n < limit) {
      loop->step();
      ++n;
    }
    return n;
  }
};

TEST_F(Watching, TheRunJustFinishedPlaysToTheSameWorldAndNothingThePlayerKeepsChanges) {
  const auto keptBefore = filesUnder(tmp.path());
  ASSERT_TRUE(keptBefore.contains("prefs.sqlite"));
  ASSERT_EQ(std::count_if(keptBefore.begin(), keptBefore.end(),
                          [](const auto& f) { return f.first.starts_with("replays/"); }),
            2)
      << "the run is kept as a recent run and as the level's best";
  const std::size_t eventsBefore = engine->eventLog().count();
  const RunState runBefore = runState();
  const std::uint32_t frameBefore = engine->time().frameCount;

  press("WatchReplayButton");
  // This is the one frame the game's own engine runs before the watch takes over; the frame count
  // check further down relies on it.
  loop->step();
  ASSERT_TRUE(replayWatch().watching) << replayWatch().problem;
  EXPECT_NE(&loop->shownEngine(), engine.get());
  // The 600 spare frames leave room for the ending, while a watch that never ends fails the next
  // check instead of hanging the test.
  const int frames = watchToTheEnd(static_cast<int>(levelTwo().outcome.frames) + 600);

  const ReplayWatch& w = replayWatch();
  EXPECT_FALSE(w.watching);
  EXPECT_EQ(w.watched, 1);
  EXPECT_FALSE(w.skipped);
  EXPECT_EQ(w.problem, "");
  EXPECT_EQ(w.worldHash, hexHash(recorder->replay().outcome.worldHash))
      << "the watched run comes out as the run just played";
  // Played frame by frame, with a short end after the outcome.
  EXPECT_GE(frames, static_cast<int>(recorder->replay().outcome.frames));

  // Back where the player was: the same scene, the panel, the run's state, no frame of it run.
  EXPECT_EQ(&loop->shownEngine(), engine.get());
  EXPECT_EQ(engine->scenes().activeSceneName(), "GameScene");
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(runState().levelcompleted);
  EXPECT_EQ(runState().levelNo, runBefore.levelNo);
  EXPECT_EQ(engine->time().frameCount, frameBefore + 1) << "the frame that pressed the button";
  // Runs the game's engine again, so a write put off until after the watch would show in the
  // comparison. It has to follow the frame count check, which allows just one frame.
  loop->run(60);
  EXPECT_EQ(filesUnder(tmp.path()), keptBefore)
      << "the store, the best run and the recent runs are byte for byte as they were";
  EXPECT_EQ(engine->eventLog().count(), eventsBefore) << "no analytics event from the watch";
  EXPECT_EQ(engine->application().notices().size(), 0u);
}

TEST_F(Watching, TheButtonSitsInThePanelBesideTheAwardAndCoversNothingOfIt) {
  const char* parts[] = {"WatchReplayButton", "CoinButtonUI",  "RunTimes",   "RunMedal",
                         "HomeButton",        "RestartButton", "NextButton", "LevelCompleteText"};
  const tr::ScreenInfo& screen = engine->screen();
  tr::GameObject* panel = engine->findAny("GameCompletePanelBox");
  const tr::Rect box = panel->getComponent<tr::RectTransform>()->screenRect(screen);
  std::vector<tr::Rect> rects;
  for (const char* name : parts) {
    tr::GameObject* o = panel->findChild(name);
    // Some parts sit directly in the box and others under its CompleteButtons child, so both
    // places are tried.
    if (!o) o = panel->findChild(std::string("CompleteButtons/") + name);
    ASSERT_NE(o, nullptr) << name;
    const tr::Rect r = o->getComponent<tr::RectTransform>()->screenRect(screen);
    EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.x + r.width <= box.x + box.width &&
                r.y + r.height <= box.y + box.height)
        << name << " lies outside the panel";
    rects.push_back(r);
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // Starting at i + 1 compares each pair once: 28 pairs for the eight parts.
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const tr::Rect &a = rects[i], &b = rects[j];
      // Touching edges count as apart: a part at x 0 with width 100 does not overlap one at x 100.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << parts[i] << " overlaps " << parts[j];
    }
  }
}

TEST_F(Watching, AKeyOrAClickSkipsAndThePressDoesNotReachThePanel) {
  const auto keptBefore = filesUnder(tmp.path());
  const struct {
    const char* what;
    void (*press)(tr::Input&, bool down);
  } skips[] = {
      {"Escape (the pad's B)", [](tr::Input& in, bool down) { in.feedKey(tr::Key::Escape, down); }},
      {"a click", [](tr::Input& in, bool down) { in.feedMouseButton(0, down); }},
      {"a touch",
       [](tr::Input& in, bool down) {
         in.feedTouch(3, down ? tr::TouchPhase::Began : tr::TouchPhase::Ended, {400.f, 300.f});
       }},
  };
  // Runs on across the three skips, since they share one fixture: a skipped watch still counts,
  // giving 1, 2, then 3.
  int watched = 0;
  for (const auto& skip : skips) {
    press("WatchReplayButton");
    // Long enough to be well into the watch, yet it must stay shorter than the run, or the next
    // assertion finds the watch already over.
    loop->run(90);
    ASSERT_TRUE(replayWatch().watching) << skip.what;
    // Fed to the game's engine, not the watch's, which is what makes a leak to the panel possible
    // in the first place.
    skip.press(engine->input(), true);
    loop->run(5);
    EXPECT_TRUE(replayWatch().watching) << skip.what << ": the watch gives way once let go";
    skip.press(engine->input(), false);
    loop->run(3);
    const ReplayWatch& w = replayWatch();
    EXPECT_FALSE(w.watching) << skip.what;
    EXPECT_EQ(w.watched, ++watched);
    EXPECT_TRUE(w.skipped) << skip.what;
    EXPECT_EQ(w.worldHash, "") << skip.what << ": skipped before the run's outcome";
    // Gives the panel time to act on the press had it got through; a button or Escape taking
    // effect would hide the panel or change the scene.
    loop->run(30);
    EXPECT_TRUE(panelShown()) << skip.what;
    EXPECT_EQ(engine->scenes().activeSceneName(), "GameScene") << skip.what;
  }
  EXPECT_EQ(filesUnder(tmp.path()), keptBefore);
}

TEST_F(Watching, AReplayThisBuildCannotPlayIsANoticeAndThePanelStays) {
  const struct {
    const char* what;
    void (*spoil)(Replay&);
    const char* says;
  } cases[] = {
      {"another version", [](Replay& r) { r.gameVersion = "0.0.1-elsewhere"; },
       "made by version 0.0.1-elsewhere"},
      {"other level data", [](Replay& r) { r.levelData = "0000000000000000"; }, "other level data"},
  };
  // Notices pile up on the same engine, so the expected total is 1 after the first case and 2
  // after the second.
  std::size_t notices = 0;
  for (const auto& c : cases) {
    Replay spoilt = levelTwo();
    c.spoil(spoilt);
    // Asks directly instead of pressing the button, so that the spoilt copy is what gets
    // requested.
    replayWatch().ask(spoilt);
    loop->step();
    loop->step();
    const ReplayWatch& w = replayWatch();
    EXPECT_FALSE(w.watching) << c.what;
    EXPECT_NE(w.problem.find(c.says), std::string::npos) << c.what << ": " << w.problem;
    ASSERT_EQ(engine->application().notices().size(), ++notices) << c.what;
    EXPECT_EQ(engine->application().notices().back(), w.problem);
    EXPECT_TRUE(panelShown()) << c.what;
  }
}

}  // namespace

namespace {

TEST(WatchSession, PlaysTheRunAtThePaceOfTheWindowsClockFrameByFrameWhenFixed) {
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  tr::Engine host;
  const struct {
    const char* what;
    // Rows follow shows × seconds × 60: 60 shows of 1/30 s make 2 s, or 120 frames. A stalled show
    // of 2 s would be worth 120 frames by itself, but the cap limits each one to
    // kMaxFramesPerShow.
    float realSeconds;  // a window frame's time; negative: a fixed frame source
    int shows;
    std::uint32_t frames;  // of the run played, from its 60 a second
  } cases[] = {
      {"a 60 Hz window", 1.f / 60.f, 120, 120},
      {"a 30 Hz window: two of the run's frames a show", 1.f / 30.f, 60, 120},
      {"a stalled window: at most a few frames a show", 2.f, 10,
       10 * app::WatchSession::kMaxFramesPerShow},
      {"fixed frames: one each", -1.f, 90, 90},
  };
  for (const auto& c : cases) {
    std::string error;
    auto watch = app::WatchSession::start(levelTwo(), host, nullptr, &error);
    ASSERT_TRUE(watch) << error;
    // Counted from here, so frames the engine may have run while starting are left out.
    const std::uint32_t before = watch->engine().time().frameCount;
    // Advance must keep returning true, so each row has to play fewer frames than the run holds.
    for (int i = 0; i < c.shows; ++i) ASSERT_TRUE(watch->advance(c.realSeconds)) << c.what;
    const auto played = static_cast<int>(watch->engine().time().frameCount - before);
    // One frame of slack, because summed float times such as 120 × 1/60 can land just short of a
    // whole frame.
    EXPECT_NEAR(played, static_cast<int>(c.frames), 1) << c.what;
  }
}

}  // namespace
