// SPDX-License-Identifier: MIT
#include "app/replay_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "../support/temp_dir.h"
#include "autopilot/level_run.h"
#include "platform/engine/key_bindings.h"
#include "platform/version.h"
#include "run_state/key_binding_prefs.h"

namespace {

// The autopilot's try at `level`, as the game scene recorded it, through the file format.
Replay recorded(int level, autopilot::Hands hands) {
  autopilot::LevelDataRoutes routes;
  autopilot::LevelResult r = autopilot::runLevel({.level = level, .hands = hands}, routes);
  // These expectations do not stop the helper, because gtest's fatal assertions cannot be used in
  // a function that returns a value. The check below therefore returns an empty replay before
  // anything is dereferenced.
  EXPECT_TRUE(r.completed) << "level " << level << ": " << r.failure;
  EXPECT_TRUE(r.replay.has_value());
  if (!r.replay) return {};
  // Encoding and decoding here means that every test using this helper plays what a file would
  // hold, so a field lost by the format shows up as a failed playback.
  DecodedReplay d = decodeReplay(encodeReplay(*r.replay));
  EXPECT_TRUE(d.replay) << d.error;
  EXPECT_NEAR(d.replay->outcome.seconds, r.seconds, 0.02f) << "the autopilot's time";
  return *d.replay;
}

// The first axis event at or after `frame`.
tr::InputEvent* axisAfter(Replay& r, std::uint32_t frame) {
  // Takes the first match in stored order, so "first" holds only while the frames are kept in
  // ascending order. The pointer refers into `r` itself: writing through it edits the replay, and
  // adding or erasing frames may invalidate it.
  for (ReplayFrame& f : r.frames) {
    for (tr::InputEvent& e : f.events) {
      if (f.frame >= frame && e.kind == tr::InputEvent::Kind::Axis) return &e;
    }
  }
  return nullptr;
}

}  // namespace

TEST(ReplayCheck, TheAutopilotsRunsPlayBackToTheSameWorld) {
  // Both kinds of recorded input are covered: two runs steer by axis values and one by key
  // presses.
  const struct {
    int level;
    autopilot::Hands hands;
  } runs[] = {
      {2, autopilot::Hands::Axes}, {8, autopilot::Hands::Keys}, {3, autopilot::Hands::Axes}};
  for (const auto& run : runs) {
    const Replay replay = recorded(run.level, run.hands);
    const app::ReplayVerdict v = app::playReplay(replay);
    EXPECT_EQ(v.refused, "") << "level " << run.level;
    EXPECT_EQ(v.mismatch, "") << "level " << run.level;
    EXPECT_TRUE(v.completed);
    EXPECT_EQ(v.frames, replay.outcome.frames);
    // The verdict carries the hash as text, so the recorded one goes through hexHash before they
    // are compared.
    EXPECT_EQ(v.worldHash, hexHash(replay.outcome.worldHash));
    const std::string line = app::verdictLine(replay, v);
    EXPECT_NE(line.find("\"level\":" + std::to_string(run.level) + ",\"completed\":true"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("\"matches\":true"), std::string::npos) << line;
  }
}

TEST(ReplayCheck, ARunThatGoesOtherwiseIsToldAndInputsPastTheEndAreNotPlayed) {
  const Replay good = recorded(2, autopilot::Hands::Axes);
  ASSERT_FALSE(good.frames.empty());

  Replay nudged = good;  // one steering value changed, half way
  tr::InputEvent* e = axisAfter(nudged, good.outcome.frames / 2);
  ASSERT_NE(e, nullptr);
  // Jumps to the far end on the other side, so the value is sure to change: 0.3 becomes -1, while
  // 0 or -0.3 becomes 1.
  e->value.x = e->value.x > 0.f ? -1.f : 1.f;
  EXPECT_NE(app::playReplay(nudged).mismatch, "");

  Replay cut = good;  // its second half lost: the car stops short of the goal
  // Only the inputs go. The recorded outcome still describes the full run, which gives the
  // playback something to disagree with.
  std::erase_if(cut.frames,
                [&](const ReplayFrame& f) { return f.frame > good.outcome.frames / 2; });
  const app::ReplayVerdict stopped = app::playReplay(cut);
  EXPECT_FALSE(stopped.completed);
  EXPECT_NE(stopped.mismatch.find("did not end"), std::string::npos) << stopped.mismatch;

  Replay overrun = good;  // inputs after the goal: the run still ends there
  // Appended at the end with a later frame number, so the frames stay in order. The equal frame
  // count below shows that playback stopped at the goal instead of running on for 300 frames.
  overrun.frames.push_back(
      {good.outcome.frames + 300, {tr::InputEvent::of(tr::InputEvent::Kind::Key, 0, 1)}});
  const app::ReplayVerdict ended = app::playReplay(overrun);
  EXPECT_EQ(ended.mismatch, "");
  EXPECT_EQ(ended.frames, good.outcome.frames);
}

TEST(ReplayCheck, AReplayOfAnotherBuildOrOtherLevelDataOrADamagedFileIsRefused) {
  // Holds just the version, level and level data hash on top of the defaults, with no inputs:
  // enough for refusal(), which is asked here without playing anything.
  Replay base;
  base.gameVersion = tr::gameVersion();
  base.level = 4;
  std::string error;
  base.levelData = levelDataHash("city", 0, &error);
  Replay otherVersion = base;
  otherVersion.gameVersion = "0.0.1-elsewhere";
  EXPECT_NE(app::refusal(otherVersion).find("made by version 0.0.1-elsewhere"), std::string::npos);
  Replay otherData = base;
  otherData.levelData = "0000000000000000";
  EXPECT_NE(app::refusal(otherData).find("other level data"), std::string::npos);
  // The unchanged base has to pass, otherwise the refusals above could come from something other
  // than the one field each copy alters.
  EXPECT_EQ(app::refusal(base), "") << "level 4 is a city level";
  const struct {
    int level, mode;
    const char* says;
  } unknown[] = {{999, 2, "level 999, which this game does not have"},
                 {0, 2, "level 0, which"},
                 {5, 1, "free ride 5, which"}};
  // The mode decides the wording as well: mode 2 is reported as a level, mode 1 as a free ride.
  for (const auto& u : unknown) {
    Replay r = base;
    r.level = u.level;
    r.mode = u.mode;
    EXPECT_NE(app::refusal(r).find(u.says), std::string::npos) << app::refusal(r);
  }

  const test::TempDir tmp("threeroads-replay");
  // Keeps the first 40 characters of a valid encoding. The temporary stream closes at the end of
  // the statement, so the file is complete on disk before it is read.
  std::ofstream(tmp.file("damaged.trr")) << encodeReplay(base).substr(0, 40);
  {
    std::ofstream huge(tmp.file("huge.trr"), std::ios::binary);
    // Seeking to the last byte and writing just that one gives a file of 17 << 20 = 17825792 bytes
    // without building the content in memory. The enclosing block closes the stream before the
    // check opens the file.
    huge.seekp((17 << 20) - 1);
    huge.put('\0');
  }
  // Encoded whole, so it decodes properly and is turned down for its version, not for damage.
  std::ofstream(tmp.file("other.trr")) << encodeReplay(otherVersion);
  const struct {
    const char* file;
    const char* says;
  } cases[] = {{"damaged.trr", "checksum"},
               {"huge.trr", "larger than"},
               {"missing.trr", "no such file"},
               {"other.trr", "made by version"}};
  for (const auto& c : cases) {
    std::ostringstream out, err;
    // All four cases, including the file that was never written, return 2, leave the normal output
    // empty and give the reason on the error stream.
    EXPECT_EQ(app::checkReplayFile(tmp.file(c.file), out, err), 2) << c.file;
    EXPECT_EQ(out.str(), "") << c.file;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << c.file << ": " << err.str();
  }
}

// A keyboard run on keys the player chose plays back on those keys, not on the defaults: the
// replay keeps the bindings with the presses.
TEST(ReplayCheck, AKeyboardRunPlaysBackOnThePlayersOwnKeys) {
  Replay replay = recorded(8, autopilot::Hands::Keys);
  const auto kept = [&](tr::Action a) {
    for (const auto& [key, value] : replay.textPrefs) {
      if (key == keyBindingPrefKey(a)) return value;
    }
    // A text no binding would produce, so a missing preference fails the comparison below instead
    // of passing as an empty one.
    return std::string("(none)");
  };
  EXPECT_EQ(kept(tr::Action::Throttle),
            tr::keysText(tr::KeyBindings::defaultKeys(tr::Action::Throttle)));

  // The same run as a player with the driving keys on J, L, I and K would have made it.
  const std::pair<tr::Action, tr::Key> moved[] = {{tr::Action::SteerLeft, tr::Key::J},
                                                  {tr::Action::SteerRight, tr::Key::L},
                                                  {tr::Action::Throttle, tr::Key::I},
                                                  {tr::Action::Brake, tr::Key::K}};
  tr::KeyBindings bindings = tr::KeyBindings::defaults();
  std::map<int, int> codes;
  for (const auto& [action, key] : moved) {
    // An action can have several default keys and some slots may be empty. Every filled one is
    // mapped to the single new key, so a press on any of them is carried over.
    for (const auto& old : tr::KeyBindings::defaultKeys(action)) {
      if (old) codes[static_cast<int>(*old)] = static_cast<int>(key);
    }
    bindings.bind({action, 0}, key);
  }
  int changed = 0;
  for (ReplayFrame& f : replay.frames) {
    for (tr::InputEvent& e : f.events) {
      // The kind is checked first because other events may use the same code numbers for something
      // else. The contains() test keeps operator[] from inserting a 0 for keys that were not
      // moved.
      if (e.kind != tr::InputEvent::Kind::Key || !codes.contains(e.code)) continue;
      e.code = codes[e.code];
      ++changed;
    }
  }
  // Without this the test could pass with no key press rewritten, and would then say nothing about
  // bindings.
  ASSERT_GT(changed, 10) << "the run was driven on the keys";
  // The stored bindings must change together with the presses, or the new keys would not drive the
  // car. Text preferences that are not key bindings keep their values.
  for (auto& [key, value] : replay.textPrefs) {
    for (int a = 0; a < tr::kActionCount; ++a) {
      const auto action = static_cast<tr::Action>(a);
      if (key == keyBindingPrefKey(action)) value = tr::keysText(bindings.keys(action));
    }
  }
  // Presses and bindings moved alike, so the same actions happen on the same frames and the
  // recorded outcome must still match.
  const app::ReplayVerdict v = app::playReplay(replay);
  EXPECT_EQ(v.mismatch, "");
  EXPECT_TRUE(v.completed);
}
