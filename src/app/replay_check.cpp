// SPDX-License-Identifier: MIT
#include "app/replay_check.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "content/catalogue.h"
#include "level_play/replay_player.h"
#include "level_play/replay_recorder.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/version.h"
#include "run_state/key_binding_prefs.h"
#include "run_state/level_rules.h"
#include "run_state/run_state.h"

namespace app {

namespace {

// Plays a recorded replay again without a window and compares the new run with the recorded one.
// checkReplayFile reads and decodes the file, playReplay turns it down through refusal or drives a
// private engine frame by frame, and compare words the first difference. A refusal and a mismatch
// travel as text in ReplayVerdict, where an empty string means there is none. Files are read up to
// this limit of 16 MiB.
constexpr std::size_t kMaxReplayBytes = 16u << 20;

// Null when the scene has no manager object or the manager carries no recorder; playReplay turns
// either into a refusal.
ReplayRecorder* recorderOf(tr::Engine& engine) {
  tr::GameObject* m = engine.findAny("GameSceneManager");
  return m ? m->getComponent<ReplayRecorder>() : nullptr;
}

// Checks go from coarse to fine and stop at the first difference: how the run ended, then its
// frame count, then the world's hash. A problem the player met is appended after "; ", or stands
// alone, so it makes a mismatch even when the outcomes agree.
std::string compare(const Replay& file, const Replay& run, const ReplayPlayer& player) {
  const ReplayOutcome &want = file.outcome, &got = run.outcome;
  std::string why;
  if (got.decided != want.decided || got.completed != want.completed) {
    why = std::string("the run ") +
          (got.completed ? "completed"
           : got.decided ? "failed"
                         : "did not end") +
          " where the replay " +
          (want.completed ? "completed"
           : want.decided ? "failed"
                          : "ran on");
  } else if (got.frames != want.frames) {
    why = "the run ended at frame " + std::to_string(got.frames) + ", the replay at " +
          std::to_string(want.frames);
  } else if (want.decided && got.worldHash != want.worldHash) {
    // Hashes are compared only for a recorded run that was decided; one left early is judged by
    // its ending and frame count.
    why = "the world's hash is " + hexHash(got.worldHash) + ", the replay's " +
          hexHash(want.worldHash);
  }
  if (!player.problem().empty()) why += (why.empty() ? "" : "; ") + player.problem();
  return why;
}

}  // namespace

std::string refusal(const Replay& replay) {
  if (replay.gameVersion != tr::gameVersion()) {
    return "the replay was made by version " + replay.gameVersion + "; this is version " +
           tr::gameVersion();
  }
  // A level the table does not have would be played as a default one: say so instead.
  const LevelTable& table = levelTable();
  const bool freeRide = replay.mode == 1;
  // Free ride asks the table for the level itself, while other modes accept 1 up to and including
  // count(). This has to pass before forRun looks the level up below.
  if (freeRide ? !table.freeRide(replay.level) : replay.level < 1 || replay.level > table.count()) {
    return std::string("the replay is of ") + (freeRide ? "free ride " : "level ") +
           std::to_string(replay.level) + ", which this game does not have";
  }
  std::string error;
  const std::string here =
      levelDataHash(table.forRun(replay.level, replay.mode).environment, replay.car, &error);
  // An empty hash means the data could not be read, so it is reported with its own reason before
  // it could pass for a difference in data.
  if (here.empty()) return "the level data cannot be read: " + error;
  if (here != replay.levelData) {
    return "the replay was made over other level data (" + replay.levelData + "; here " + here +
           ")";
  }
  return "";
}

ReplayVerdict playReplay(const Replay& replay) {
  ReplayVerdict v;
  v.refused = refusal(replay);
  if (!v.refused.empty()) return v;
  const auto wallStart = std::chrono::steady_clock::now();
  // The order matters: the store is bound before writeStore fills it, and the key bindings are
  // loaded only after that. The engine is declared last of the three, so it is destroyed while the
  // store and its binding still exist.
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  ReplayPlayer::writeStore(replay);
  tr::Engine engine(ReplayPlayer::engineConfig(replay));
  engine.input().setBindings(loadKeyBindings());  // the player's keys, as the replay keeps them
  content::registerScenes(engine.catalogue());
  engine.scenes().loadScene("GameScene");
  ReplayRecorder* recorder = recorderOf(engine);
  if (!recorder) {
    v.refused = "the game scene has no replay recorder";
    return v;
  }
  ReplayPlayer player(replay);
  player.begin(engine);
  // The run ends where its outcome comes, whatever inputs follow; a run left early, at its
  // last frame.
  for (std::uint32_t frame = 0; frame < replay.outcome.frames && !recorder->finished; ++frame) {
    // The player supplies the frame's inputs and returns the time step the engine advances by.
    engine.tick(player.feed(engine, frame));
  }
  const Replay& run = recorder->replay();
  v.completed = run.outcome.completed;
  v.seconds = run.outcome.seconds;
  v.countdown = run.outcome.countdown;
  v.frames = run.outcome.frames;
  // The hash stays empty unless the recorder finished with a decided outcome, so a run cut off at
  // its last frame reports none.
  if (recorder->finished && run.outcome.decided) v.worldHash = hexHash(run.outcome.worldHash);
  v.mismatch = compare(replay, run, player);
  v.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return v;
}

std::string verdictLine(const Replay& replay, const ReplayVerdict& v) {
  nlohmann::ordered_json j;
  j["level"] = replay.level;
  if (replay.mode != 2) j["freeRide"] = true;
  j["completed"] = v.completed;
  // Rounds to hundredths: 83.456 becomes 8345.6, then 8346, then 83.46. Widening to double first
  // keeps the float's stray digits out of the JSON.
  j["seconds"] = std::round(static_cast<double>(v.seconds) * 100.0) / 100.0;
  j["countdown"] = v.countdown;
  j["worldHash"] = v.worldHash;
  j["matches"] = v.mismatch.empty();
  return j.dump();
}

int checkReplayFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<std::string> bytes = tr::readDataFile(file, kMaxReplayBytes, &error);
  if (!bytes) {
    err << "replay refused: " << error << '\n';
    return 2;
  }
  DecodedReplay decoded = decodeReplay(*bytes);
  if (!decoded.replay) {
    err << "replay refused: " << file.string() << ": " << decoded.error << '\n';
    return 2;
  }
  const ReplayVerdict v = playReplay(*decoded.replay);
  if (!v.refused.empty()) {
    err << "replay refused: " << file.string() << ": " << v.refused << '\n';
    return 2;
  }
  // A mismatching run still prints its line, flushed before the reason goes to the error stream.
  out << verdictLine(*decoded.replay, v) << '\n' << std::flush;
  if (v.mismatch.empty()) return 0;
  err << "replay differs: " << v.mismatch << '\n';
  return 1;
}

}  // namespace app
