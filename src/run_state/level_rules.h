// SPDX-License-Identifier: MIT
#pragma once
// What makes each level a level, as every rule of the game scene reads it: one row per timed
// level and one per free ride, read from assets/levels/level_table.json when the game scene is
// built. The scene's GameSceneManager puts the row being played into the run state at start
// (runState().level); components read it there. The table is also the one place that says how
// many levels there are, which stage and which page of level selection shows each, the stages'
// titles, and which hazard each level hides.
#include <string>
#include <vector>

#include "platform/math.h"

enum class Environment { Mountain, City, Country };

struct LevelRules {
  int level = 0;  // 1, 2, …; a free ride's own level number (1, 4, 9)
  // Where level selection shows it: its stage (1, 2, …; its button is s<stage>l<place>_btn, by
  // its place among the stage's levels) and the strip's page (0, 1, …). Not used by free rides.
  int stage = 0;
  int page = 0;
  std::string environment = "mountain";  // "mountain", "city" or "country"
  std::string objective;                 // the help panel's text; empty keeps the scene's own
  std::vector<float> turn{0.f, 0.f, 0.f, 0.f};  // added to the start orientation's x, y, z, w
  bool wMinus90Plus180 = false;  // w becomes (w − 90) + 180 instead, in 32-bit floats
  bool trafficCars = false;
  bool trafficLights = false;
  bool cityChecks = true;  // road and wrong-way checks where the level writes "WRONG" 1
  bool freezeLock = true;  // a still car is locked (and unlocked on release)
  std::string bay;         // "passenger", "parking", or empty: the level ends at a gate
  int passengerSet = 0;    // which pickup set (child of the passenger lists) the level uses
  bool firstPassenger = false;
  bool secondPassenger = false;
  // The track's actors: which hazard the level hides ("stone", "tree", "bus" or none), the
  // traffic's and the light rigs' group (child of their per-level lists; 0 where unused), and
  // whether crossing on red ends the run (otherwise the notice only shows).
  std::string hazard;
  int trafficGroup = 0;
  int lightGroup = 0;
  bool redLightFails = false;
  bool ratePrompt = false;  // completing it first asks for a rating
  bool lastLevel = false;   // completing it shows the game-complete panel

  Environment env() const;
  tr::Vec4 turnBy() const;
  bool passengers() const { return bay == "passenger"; }
  bool endsInBay() const { return !bay.empty(); }

  static void describe(auto& v) {
    v.field("level", &LevelRules::level);
    v.field("stage", &LevelRules::stage);
    v.field("page", &LevelRules::page);
    v.field("environment", &LevelRules::environment);
    v.field("objective", &LevelRules::objective);
    v.field("turn", &LevelRules::turn);
    v.field("wMinus90Plus180", &LevelRules::wMinus90Plus180);
    v.field("trafficCars", &LevelRules::trafficCars);
    v.field("trafficLights", &LevelRules::trafficLights);
    v.field("cityChecks", &LevelRules::cityChecks);
    v.field("freezeLock", &LevelRules::freezeLock);
    v.field("bay", &LevelRules::bay);
    v.field("passengerSet", &LevelRules::passengerSet);
    v.field("firstPassenger", &LevelRules::firstPassenger);
    v.field("secondPassenger", &LevelRules::secondPassenger);
    v.field("hazard", &LevelRules::hazard);
    v.field("trafficGroup", &LevelRules::trafficGroup);
    v.field("lightGroup", &LevelRules::lightGroup);
    v.field("redLightFails", &LevelRules::redLightFails);
    v.field("ratePrompt", &LevelRules::ratePrompt);
    v.field("lastLevel", &LevelRules::lastLevel);
  }
};

struct LevelTable {
  std::vector<std::string> stages;    // the stages' titles, stage 1 first ("NOVICE", …)
  std::vector<LevelRules> levels;     // levels[n - 1] is level n
  std::vector<LevelRules> freeRides;  // by their level number

  // How many timed levels the game has: 1 … count() are played.
  int count() const { return static_cast<int>(levels.size()); }
  // Level n's row, or the default row when the table has none.
  const LevelRules& level(int n) const;
  // The page of level selection that shows level n (0 for a number outside the table), and the
  // strip's last page.
  int pageOf(int n) const;
  int lastPage() const;
  // Level n's place among its stage's levels, 1 …; 0 outside the table.
  int placeInStage(int n) const;
  // Stage s's title; empty outside the table.
  std::string stageTitle(int s) const;
  // The free ride on level n, or nullptr.
  const LevelRules* freeRide(int n) const;
  // The row of the run: the free ride in mode 1, the level otherwise.
  LevelRules forRun(int levelNo, int mode) const;

  static void describe(auto& v) {
    v.field("stages", &LevelTable::stages);
    v.field("levels", &LevelTable::levels);
    v.field("freeRides", &LevelTable::freeRides);
  }
};

// The table in `text`; on a fault the message in *error and an empty table: no level to play,
// and every row asked for is the default (a mountain one with no extra rules).
LevelTable parseLevelTable(const std::string& text, const std::string& origin, std::string* error);
// assets/levels/level_table.json; a fault is logged.
LevelTable loadLevelTable();
// The game's table, read from assets/levels/level_table.json on first use and kept for the
// process: what the menus, the command line and the scene builders count levels by.
const LevelTable& levelTable();
