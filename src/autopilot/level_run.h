// SPDX-License-Identifier: MIT
#pragma once
// Plays one level with the autopilot in a headless engine, as a player would from the level
// selection: the keys the menus write, "GameScene" loaded, the car driven by its controls.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/driver.h"
#include "autopilot/route_source.h"
#include "run_state/level_rules.h"
#include "run_state/replay.h"

namespace autopilot {

struct LevelResult {
  int level = 0;
  std::string pending;  // not empty: the level was not played, for this reason
  bool completed = false;
  float seconds = 0.f;  // from the countdown's start to the completion (or the end of the try)
  int countdown = 0;    // the level's countdown in seconds
  std::string failure;  // what ended a try that did not complete
  bool authoredRoute = false;  // the level's data gave the route (see Route)
  double wallSeconds = 0.0;    // wall-clock time of the whole try, the scene load included
  double loadSeconds = 0.0;    // of which the scene load
  // Of which the drive under the countdown: `seconds` of game time took this long.
  double countdownWallSeconds = 0.0;
  long frames = 0;
  float worstOffset = 0.f;       // metres, the farthest the car strayed from the route
  std::optional<Replay> replay;  // the try as the game scene recorded it
};

struct LevelRunOptions {
  int level = 1;
  int car = 0;
  Driving driving = Driving::FollowRoute;
  Hands hands = Hands::Axes;
  // The hazard odds the remote configuration would store for the stone, the tree and the bus:
  // "0" keeps every surprise off, "1" arms it on its level.
  std::string hazardOdds = "0";
};

// Why the autopilot cannot play a level yet; empty when it can.
std::string pendingReason(const LevelRules& rules);

// Plays the level in an engine of its own, with an in-memory preference store: the player's
// progress is never touched. The route comes from `routes`.
LevelResult runLevel(const LevelRunOptions& options, const RouteSource& routes);

// One line of the autopilot's report: {"level":N,"completed":true,"seconds":S,"countdown":C},
// or {"level":N,"pending":"reason"}.
std::string reportLine(const LevelResult& r);

// Plays the levels in turn with car `car` and `hands`, one report line each on `out`. Returns
// the process exit code: 1 when a level that was played was not completed, else 0.
// With `recordTo`, each level's try is also written there as a replay, level-NN.trr; a replay
// that cannot be written is told on `err` and makes the exit code 1.
int playLevels(const std::vector<int>& levels, int car, Hands hands, std::ostream& out,
               const std::string& recordTo = "", std::ostream* err = nullptr);

}  // namespace autopilot
