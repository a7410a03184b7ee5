// SPDX-License-Identifier: MIT
#pragma once
// What each of the thirty levels is made of, read from assets/levels/<environment>_levels.json
// and laid on that environment's roads: where the car starts and which way it faces, the route
// to the destination as waypoints, the bays it must stop in, the restart points, fuel, the
// city guidance checkpoints and the groups the track actors fill (traffic, light rigs, hazards,
// the bus). A route is a chain of pieces of named roads ({"road", "from", "to"} in metres along
// the road; from > to drives the road backwards); everything else is placed by metres along the
// route. Cars keep to the right-hand lane.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/road/road_data.h"
#include "platform/math.h"

struct LevelTable;

namespace content {

struct RoutePiece {
  std::string road;
  float from = 0.f;
  float to = 0.f;
  static void describe(auto& v) {
    v.field("road", &RoutePiece::road);
    v.field("from", &RoutePiece::from);
    v.field("to", &RoutePiece::to);
  }
};

// A spot by metres along the level's route (or along a named road when `road` is set), moved
// `side` metres to the right of the lane's middle (negative: left).
struct SpotDef {
  float at = 0.f;
  float side = 0.f;
  std::string road;
  bool reverse = false;  // on a named road: facing against its direction
  static void describe(auto& v) {
    v.field("at", &SpotDef::at);
    v.field("side", &SpotDef::side);
    v.field("road", &SpotDef::road);
    v.field("reverse", &SpotDef::reverse);
  }
};

struct BayDef {
  std::string kind;  // "parking", "pickup", "dropoff"
  float at = 0.f;
  float side = 0.f;
  static void describe(auto& v) {
    v.field("kind", &BayDef::kind);
    v.field("at", &BayDef::at);
    v.field("side", &BayDef::side);
  }
};

// A named group for the track actors: spots (spawn points, rigs, a stone, a tree) and, for
// traffic and the bus, routes of their own.
struct GroupDef {
  std::string name;
  std::vector<SpotDef> spots;
  std::vector<std::vector<RoutePiece>> routes;
  static void describe(auto& v) {
    v.field("name", &GroupDef::name);
    v.field("spots", &GroupDef::spots);
    v.field("routes", &GroupDef::routes);
  }
};

struct LevelDef {
  int level = 0;
  std::vector<RoutePiece> route;
  std::vector<float> restarts;  // metres along the route
  std::vector<float> fuel;
  std::vector<float> checks;  // city guidance checkpoints; empty: one after every turn
  std::vector<BayDef> bays;
  std::vector<GroupDef> groups;
  static void describe(auto& v) {
    v.field("level", &LevelDef::level);
    v.field("route", &LevelDef::route);
    v.field("restarts", &LevelDef::restarts);
    v.field("fuel", &LevelDef::fuel);
    v.field("checks", &LevelDef::checks);
    v.field("bays", &LevelDef::bays);
    v.field("groups", &LevelDef::groups);
  }
};

struct LevelFile {
  std::vector<LevelDef> levels;
  static void describe(auto& v) { v.field("levels", &LevelFile::levels); }
};

enum class BayKind { Parking, Pickup, Dropoff };

struct Spot {
  tr::Vec3 position{0.f};
  tr::Vec3 forward{0.f, 0.f, 1.f};
};

struct Bay {
  BayKind kind = BayKind::Parking;
  Spot spot;  // the bay's middle, facing the way the car drives in
};

struct Group {
  std::string name;
  std::vector<Spot> spots;
  std::vector<std::vector<tr::Vec3>> routes;
};

struct LevelContent {
  int level = 0;
  Environment environment = Environment::Mountain;
  Spot start;                   // where the car is placed, facing along the start road
  std::vector<tr::Vec3> route;  // waypoints from the start to the destination, a few metres apart
  std::vector<float> routeMetres;       // metres along the route of each waypoint
  std::vector<tr::Vec3> routeForwards;  // the road's direction at each waypoint, level
  std::vector<float> routeWidths;       // the road's width at each waypoint
  std::vector<float> joins;             // metres along the route where one road meets the next
  float length = 0.f;                   // of the route
  Spot destination;                     // the road's middle at the route's end
  float destinationWidth = 9.f;         // of the road there
  std::vector<Bay> bays;                // where the car must stop, in order
  std::vector<Spot> restarts;
  std::vector<Spot> fuel;
  std::vector<Spot> checks;  // city guidance checkpoints, in order
  std::vector<Group> groups;
  // Empty when the level can be played; otherwise why not.
  std::string problem;

  bool playable() const { return problem.empty(); }
  // The route's point and direction `metres` from the start (clamped).
  Spot along(float metres) const;
  const Group* group(const std::string& name) const;
  // Metres along the route where a straight, level stretch of `length` metres begins (the
  // first after `from`), or the start when the route has none.
  float straightStretch(float length, float from = 40.f) const;
};

using AssetReader =
    std::function<std::optional<std::string>(const std::string& relative, std::string* error)>;

// Every level of the game, laid on the three tracks. Levels that cannot be laid carry their
// problem; the messages name the file and the level.
class LevelCatalogue {
 public:
  // The environment of each level, and whether it ends in a bay, come from the level table
  // (levels/level_table.json), read through the same reader.
  static LevelCatalogue load(const AssetReader& read);
  // Read once from the data folder and kept for the process; a process that points the game at
  // another folder (THREEROADS_ASSETS) gets that folder's, and earlier references stay valid.
  static const LevelCatalogue& shared();

  // Level 1 … the level table's count; nullptr for any other number.
  const LevelContent* level(int n) const;
  const Track* track(Environment e) const;
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void loadEnvironment(const AssetReader& read, Environment e, const LevelTable& table);

  std::vector<LevelContent> levels_;
  std::vector<std::optional<Track>> tracks_;
  std::vector<std::string> errors_;
};

}  // namespace content
