// SPDX-License-Identifier: MIT
#include "content/data_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {

namespace {

// Far beyond what the game's own tracks use (at most 25 segments a road, 1,400 m straights,
// 900 trees a rule, 1,900 m of terrain in cells of 12 m), and small enough that every size
// computed from them stays in range.
constexpr double kSpan = 2.0 * kWorldHalf;  // the world, 3,200 m across
constexpr std::size_t kMostRoads = 200;
constexpr std::size_t kMostSegments = 2000;
constexpr double kLongestRoad = 20000.0;   // metres, one road
constexpr double kLongestRoads = 60000.0;  // metres, every road of the track
constexpr std::size_t kMostShapes = 1000;  // hills, ridges, town lines, open areas, waters
constexpr std::size_t kMostRules = 200;
constexpr int kMostOfAKind = 20000;
constexpr double kMostScenery = 60000.0;  // things of every rule together
constexpr double kTallest = 2000.0;       // metres up or down

// %g keeps six significant digits: 3200 prints as "3200" and 3e38 as "3e+38", well inside the
// buffer. A value just past a limit can read like the limit itself, as 20000.01 prints "20000".
std::string shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// An arc's length is its radius times the turn in radians: arc 100 and turn -90 give about 157 m,
// the sign only choosing the side. With no arc or no turn the straight counts instead, and a
// negative one counts as 0 so that it can't shorten the sum.
double segmentLength(const RoadSegment& s) {
  if (s.arc > 0.f && s.turn != 0.f) {
    return static_cast<double>(s.arc) * std::fabs(static_cast<double>(s.turn)) *
           (3.14159265358979 / 180.0);
  }
  return std::max(0.0, static_cast<double>(s.straight));
}

void checkRoad(RangeCheck& c, const RoadDef& r) {
  c.each("start", r.start, -kWorldHalf, kWorldHalf)
      .number("width", r.width, 0.5, 100.0)
      .count("segments", r.segments.size(), kMostSegments);
  double length = 0.0;
  // A road with too many segments has already set the problem, so the loop doesn't start on it;
  // the first bad segment ends it too.
  for (std::size_t k = 0; k < r.segments.size() && !c.problem(); ++k) {
    const RoadSegment& s = r.segments[k];
    const std::string at = "segments[" + std::to_string(k) + "].";
    c.number(at + "straight", s.straight, 0.0, kSpan * 2.0)
        .number(at + "arc", s.arc, 0.0, kSpan)
        .number(at + "turn", s.turn, -720.0, 720.0)
        .number(at + "rise", s.rise, -kTallest, kTallest);
    length += segmentLength(s);
  }
  // Segments that each pass can still add up to too much: four straights of 6,000 m make 24,000 m,
  // over the 20,000 m limit.
  if (!c.problem() && length > kLongestRoad) {
    c.fail("is " + shown(length) + " m long, longer than the " + shown(kLongestRoad) +
           " m a road may be");
  }
}

void checkTerrain(RangeCheck& c, const TerrainDef& t) {
  // With these two the grid is at most 1,601 points a side.
  c.number("terrain.size", t.size, 10.0, kSpan)
      .number("terrain.cell", t.cell, 2.0, 500.0)
      .number("terrain.base", t.base, -kTallest, kTallest)
      .number("terrain.noise", t.noise, 0.0, 500.0)
      .number("terrain.blend", t.blend, 0.0, kSpan)
      .count("terrain.hills", t.hills.size(), kMostShapes)
      .count("terrain.ridges", t.ridges.size(), kMostShapes);
  // Every number of a hill or ridge entry is held to the same wide range, 20,000 either way,
  // whichever place it has in the entry.
  for (std::size_t i = 0; i < t.hills.size() && !c.problem(); ++i) {
    c.each("terrain.hills[" + std::to_string(i) + "]", t.hills[i], -kTallest * 10, kTallest * 10);
  }
  for (std::size_t i = 0; i < t.ridges.size() && !c.problem(); ++i) {
    c.each("terrain.ridges[" + std::to_string(i) + "]", t.ridges[i], -kTallest * 10, kTallest * 10);
  }
}

void checkScenery(RangeCheck& c, const std::vector<SceneryRule>& rules) {
  c.count("scenery", rules.size(), kMostRules);
  // The sum catches rules that are each within bounds: four of 20,000 things make 80,000, over the
  // 60,000 allowed together.
  double all = 0.0;
  for (std::size_t i = 0; i < rules.size() && !c.problem(); ++i) {
    const SceneryRule& r = rules[i];
    const std::string at = "scenery[" + std::to_string(i) + "].";
    c.number(at + "count", r.count, 0, kMostOfAKind)
        .number(at + "near", r.near, 0.0, kSpan)
        .number(at + "far", r.far, 0.0, kSpan)
        .each(at + "area", r.area, -kWorldHalf, kWorldHalf);
    all += r.count;
  }
  if (!c.problem() && all > kMostScenery) {
    c.fail("scenery places " + shown(all) + " things, more than " + shown(kMostScenery));
  }
}

// A level's markers each become objects and trigger volumes, and volumes that overlap are
// paired with each other as the level loads: the game's levels have a few of each.
constexpr std::size_t kMostPieces = 1000;
constexpr std::size_t kMostMarks = 500;
constexpr std::size_t kMostBays = 50;
constexpr std::size_t kMostGroups = 100;
constexpr double kFarthest = kLongestRoads;  // metres along a route or a road
constexpr double kWidest = 50.0;             // metres beside the lane

// `member` is the path to the list and starts each message, so the same check reports
// "route[2].from" for a level and a longer path for a group's routes.
void checkPieces(RangeCheck& c, const std::string& member, const std::vector<RoutePiece>& pieces) {
  c.count(member, pieces.size(), kMostPieces);
  for (std::size_t i = 0; i < pieces.size() && !c.problem(); ++i) {
    const std::string at = member + "[" + std::to_string(i) + "].";
    c.number(at + "from", pieces[i].from, 0.0, kFarthest)
        .number(at + "to", pieces[i].to, 0.0, kFarthest);
  }
}

void checkGroup(RangeCheck& c, const std::string& member, const GroupDef& g) {
  c.count(member + ".spots", g.spots.size(), kMostMarks)
      .count(member + ".routes", g.routes.size(), kMostGroups);
  for (std::size_t i = 0; i < g.spots.size() && !c.problem(); ++i) {
    const std::string at = member + ".spots[" + std::to_string(i) + "].";
    c.number(at + "at", g.spots[i].at, 0.0, kFarthest)
        .number(at + "side", g.spots[i].side, -kWidest, kWidest);
  }
  for (std::size_t i = 0; i < g.routes.size() && !c.problem(); ++i) {
    checkPieces(c, member + ".routes[" + std::to_string(i) + "]", g.routes[i]);
  }
}

}  // namespace

// One RangeCheck goes through the whole level, so the first problem in this order is the one
// returned. Each list is counted before its values are read, and a list that is too long is
// reported by its size without being walked. `where` is put before the member as it stands, so the
// caller supplies any separator.
std::optional<std::string> levelRangeProblem(const LevelDef& def, const std::string& where) {
  RangeCheck c(where);
  checkPieces(c, "route", def.route);
  c.count("restarts", def.restarts.size(), kMostMarks)
      .each("restarts", def.restarts, 0.0, kFarthest)
      .count("fuel", def.fuel.size(), kMostMarks)
      .each("fuel", def.fuel, 0.0, kFarthest)
      .count("checks", def.checks.size(), kMostMarks)
      .each("checks", def.checks, 0.0, kFarthest)
      .count("bays", def.bays.size(), kMostBays)
      .count("groups", def.groups.size(), kMostGroups);
  for (std::size_t i = 0; i < def.bays.size() && !c.problem(); ++i) {
    const std::string at = "bays[" + std::to_string(i) + "].";
    c.number(at + "at", def.bays[i].at, 0.0, kFarthest)
        .number(at + "side", def.bays[i].side, -kWidest, kWidest);
  }
  for (std::size_t i = 0; i < def.groups.size() && !c.problem(); ++i) {
    checkGroup(c, "groups[" + std::to_string(i) + "] \"" + def.groups[i].name + "\"",
               def.groups[i]);
  }
  return c.problem();
}

// Both ends of the range are allowed. The test asks whether the value is inside, not outside, so a
// NaN, which fails every comparison, is reported as well. Once a problem is held, later calls in a
// chain change nothing.
RangeCheck& RangeCheck::number(const std::string& member, double value, double lo, double hi) {
  if (problem_ || (value >= lo && value <= hi)) return *this;
  problem_ = where_ + member + " must be between " + shown(lo) + " and " + shown(hi) + " (it is " +
             shown(value) + ")";
  return *this;
}

RangeCheck& RangeCheck::count(const std::string& member, std::size_t n, std::size_t most) {
  if (problem_ || n <= most) return *this;
  problem_ =
      where_ + member + " has " + std::to_string(n) + " entries, more than " + std::to_string(most);
  return *this;
}

// For limits that no single member breaks, such as a sum; an earlier problem is kept over this
// one.
RangeCheck& RangeCheck::fail(const std::string& why) {
  if (!problem_) problem_ = where_ + why;
  return *this;
}

// Checks the track-wide numbers first, then each road with a RangeCheck of its own, so that the
// message can carry the road's index and name.
std::optional<std::string> trackRangeProblem(const TrackDef& def, const std::string& file) {
  RangeCheck track(file + ": ");
  track.count("roads", def.roads.size(), kMostRoads);
  checkTerrain(track, def.terrain);
  checkScenery(track, def.scenery);
  track.count("blocks.xs", def.blocks.xs.size(), kMostShapes)
      .count("blocks.zs", def.blocks.zs.size(), kMostShapes)
      .count("blocks.open", def.blocks.open.size(), kMostShapes)
      .each("blocks.xs", def.blocks.xs, -kWorldHalf, kWorldHalf)
      .each("blocks.zs", def.blocks.zs, -kWorldHalf, kWorldHalf)
      .number("blocks.outer", def.blocks.outer, 0.0, kWorldHalf)
      .count("water", def.water.size(), kMostShapes);
  // Returning here means the loop below runs over a number of roads already known to be within its
  // limit.
  if (track.problem()) return track.problem();
  double length = 0.0;
  for (std::size_t i = 0; i < def.roads.size(); ++i) {
    const RoadDef& r = def.roads[i];
    RangeCheck road(file + ": road " + std::to_string(i) + " \"" + r.name + "\": ");
    checkRoad(road, r);
    if (road.problem()) return road.problem();
    // Added only after the road has passed, so each road brings at most 20,000 m: three of the
    // longest just fit the track's 60,000 m, and a fourth would not.
    for (const RoadSegment& s : r.segments) length += segmentLength(s);
  }
  if (length > kLongestRoads) {
    return file + ": the roads are " + shown(length) + " m long in all, longer than the " +
           shown(kLongestRoads) + " m a track may have";
  }
  return std::nullopt;
}

// Numbers in range can still lead a road out: from x = 1,500 a 200 m straight along x ends at
// 1,700, past the edge at 1,600. So the laid points are tested, in x and z only, and the first one
// outside gives the distance. The text opens with "it", leaving the caller to name the road.
std::optional<std::string> roadOutsideWorld(const Road& road) {
  for (const RoadPoint& p : road.points) {
    if (std::fabs(p.position.x) > kWorldHalf || std::fabs(p.position.z) > kWorldHalf) {
      return "it leaves the world (" + shown(kSpan) + " m across) " + shown(p.distance) +
             " m from its start";
    }
  }
  return std::nullopt;
}

}  // namespace content
