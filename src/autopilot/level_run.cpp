// SPDX-License-Identifier: MIT
#include "autopilot/level_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "content/catalogue.h"
#include "level_play/replay_recorder.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "services/level_tables.h"

namespace autopilot {

namespace {

// Plays levels one after another in fixed steps of game time, each in a fresh engine with
// preferences held in memory. A run writes the level choice, loads the scene, asks for a route and
// then ticks the driver and the engine until the shared run state or a time limit ends the try.
// The result gathered on the way becomes a report line and, if asked for, a replay file.
constexpr float kFrame = 1.f / 60.f;
// A try that neither completes nor fails ends this long after the countdown would have run out.
constexpr float kOverrun = 20.f;
constexpr float kNoStart = 30.f;  // seconds to wait for the countdown to start

// Reads minutes and seconds around the colon: "2:30" gives 2 * 60 + 30 = 150. Levels count from 1
// and the table from 0, hence the step back. A missing entry or one without a colon gives 0.
int countdownSeconds(int level) {
  auto text = levelTime(VarValue::leveltime_, level - 1);
  if (!text) return 0;
  const auto colon = text->find(':');
  if (colon == std::string::npos) return 0;
  return std::stoi(text->substr(0, colon)) * 60 + std::stoi(text->substr(colon + 1));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What level selection writes before it opens the level.
void chooseLevel(tr::PreferenceStore& store, const LevelRunOptions& o) {
  store.setInt(pref::kLevelNo, o.level);
  store.setInt(pref::kCarSpawnIndex, o.car);
  store.setInt(pref::kLevelOn, o.level);
  LocalStorage::setMode(2);
  LocalStorage::setDefaultConfig("1");
  LocalStorage::setLevelsTime(VarValue::leveltime_);
  LocalStorage::setLevelsScore(VarValue::levelscore);
  LocalStorage::setMountainProb(o.hazardOdds);
  LocalStorage::setCityProb(o.hazardOdds);
  LocalStorage::setCountryProb(o.hazardOdds);
}

// The countdown starts on the first frame its timer shows.
struct CountdownWatch {
  const tr::GameObject* timer = nullptr;
  long startFrame = -1;
  std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();

  bool started() const { return startFrame >= 0; }
  // Without a timer object this never starts, and the try then ends by the no-start limit.
  void see(long frame) {
    if (!started() && timer && timer->activeSelf()) {
      startFrame = frame;
      wallStart = std::chrono::steady_clock::now();
    }
  }
  // Game seconds since the countdown started, 0 before.
  float counted(long frame) const {
    // Counted in frames rather than by the clock, so 90 frames after the start is 1.5 s however
    // fast the machine runs them.
    return !started() ? 0.f : static_cast<float>(frame - startFrame) * kFrame;
  }
};

// Whether the try ends at this frame: the level completed, the run ended, the countdown never
// started, or the countdown ran out long ago.
bool tryEnded(LevelResult& r, const CountdownWatch& watch, long frame) {
  const float counted = watch.counted(frame);
  // Checked before the failure flag, so a frame that sets both counts as completed.
  if (runState().levelcompleted) {
    r.completed = true;
    r.seconds = counted;
    return true;
  }
  if (runState().progressbutton) {
    r.failure = "the run ended before the goal (time ran out or the car failed)";
    r.seconds = counted;
    return true;
  }
  if (!watch.started() && static_cast<float>(frame) * kFrame > kNoStart) {
    r.failure = "the countdown never started";
    return true;
  }
  // With a countdown of 150 s the try is cut off once 170 s have been counted.
  if (counted > static_cast<float>(r.countdown) + kOverrun) {
    r.failure = "neither completed nor ended in time";
    r.seconds = counted;
    return true;
  }
  return false;
}

// Drives frame by frame until the try ends.
void drive(tr::Engine& engine, Driver& driver, LevelResult& r) {
  CountdownWatch watch{engine.findAny("TimeManager")};
  long frame = 0;
  for (;; ++frame) {
    // The driver sets its controls before the tick so that this frame already runs with them; the
    // offset, timer and run state are read after it.
    driver.beforeFrame();
    engine.tick(kFrame);
    r.worstOffset = std::max(r.worstOffset, driver.offset());
    watch.see(frame);
    if (tryEnded(r, watch, frame)) break;
  }
  // The break skips the loop's increment, so a try that ends on frame 0 still counts its one tick.
  r.frames = frame + 1;
  if (watch.started()) r.countdownWallSeconds = secondsSince(watch.wallStart);
}

}  // namespace

std::string pendingReason(const LevelRules&) {
  return "";
}

LevelResult runLevel(const LevelRunOptions& o, const RouteSource& routes) {
  LevelResult r;
  r.level = o.level;
  r.countdown = countdownSeconds(o.level);
  const auto wallStart = std::chrono::steady_clock::now();

  // Declared ahead of the binding and the engine, so the store is destroyed after both. The level
  // choice is written before the scene loads.
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  chooseLevel(*store, o);
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  engine.scenes().loadScene("GameScene");
  // This tick belongs to the load time and is not among the frames counted by the drive.
  engine.tick(kFrame);
  r.pending = pendingReason(runState().level);
  if (!r.pending.empty()) return r;

  r.loadSeconds = secondsSince(wallStart);
  std::string whyNot;
  std::optional<Route> route = routes.route(engine, o.level, &whyNot);
  if (!route) {
    r.failure = whyNot;
    return r;
  }
  // Taken before the route is moved into the driver.
  r.authoredRoute = route->authored;
  Driver driver(engine, std::move(*route), o.driving, o.hands);
  drive(engine, driver, r);
  r.wallSeconds = secondsSince(wallStart);
  tr::GameObject* manager = engine.findAny("GameSceneManager");
  // With no manager or no recorder the replay stays empty, which is reported only when a recording
  // was asked for.
  if (auto* recorder = manager ? manager->getComponent<ReplayRecorder>() : nullptr) {
    r.replay = recorder->replay();
  }
  return r;
}

std::string reportLine(const LevelResult& r) {
  // The ordered kind keeps the fields in the order they are set here.
  nlohmann::ordered_json j;
  j["level"] = r.level;
  if (!r.pending.empty()) {
    j["pending"] = r.pending;
    return j.dump();
  }
  j["completed"] = r.completed;
  // Rounded to hundredths as a double, so 83.4567 is printed as 83.46.
  j["seconds"] = std::round(static_cast<double>(r.seconds) * 100.0) / 100.0;
  j["countdown"] = r.countdown;
  if (!r.completed && !r.failure.empty()) j["reason"] = r.failure;
  return j.dump();
}

namespace {

bool record(const LevelResult& r, const std::string& folder, std::ostream* err) {
  // This text stands when there is no replay at all; a failed write puts its own reason in its
  // place.
  std::string error = "the game scene recorded nothing";
  if (r.replay) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d.trr", r.level);
    std::error_code ec;
    // An error here does not throw; a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(folder, ec);
    if (tr::writeFileAtomically(std::filesystem::path(folder) / name, encodeReplay(*r.replay),
                                &error)) {
      return true;
    }
  }
  if (err) *err << "level " << r.level << ": no replay written: " << error << '\n';
  return false;
}

}  // namespace

int playLevels(const std::vector<int>& levels, int car, Hands hands, std::ostream& out,
               const std::string& recordTo, std::ostream* err) {
  LevelDataRoutes routes;
  int exitCode = 0;
  for (int level : levels) {
    LevelResult r = runLevel({.level = level, .car = car, .hands = hands}, routes);
    // Flushed per level, so each line can be read while the next level is still being played.
    out << reportLine(r) << '\n' << std::flush;
    if (r.pending.empty() && !r.completed) exitCode = 1;
    // Failed tries are recorded too, and neither kind of failure keeps the remaining levels from
    // being played.
    if (!recordTo.empty() && r.pending.empty() && !record(r, recordTo, err)) exitCode = 1;
  }
  return exitCode;
}

}  // namespace autopilot
