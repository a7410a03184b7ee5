// SPDX-License-Identifier: MIT
#pragma once
// An environment as data, read from assets/tracks/<environment>.json: its roads, laid out like a
// surveyor's traverse (a start point and heading, then straights and arcs that climb or fall),
// the terrain they are cut into, the scenery rules, the sky and light, and the zones where a
// fall ends the run. Headings are degrees about +Y: 0 runs along +Z, 90 along +X.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "run_state/level_rules.h"

namespace content {

const char* environmentName(Environment e);  // "mountain", "city", "country"

// Half the side of the square world every road stays inside, centred on the origin.
constexpr float kWorldHalf = 1600.f;

struct RoadSegment {
  float straight = 0.f;  // metres, or
  float arc = 0.f;       // an arc of this radius
  float turn = 0.f;      // through this many degrees (positive: to the right)
  float rise = 0.f;      // metres climbed over the segment (negative: down)
  bool bridge = false;   // carried on a deck over the ground, not cut into it
  std::string rails;     // "", "left", "right", "both": guard rails along the segment
  static void describe(auto& v) {
    v.field("straight", &RoadSegment::straight);
    v.field("arc", &RoadSegment::arc);
    v.field("turn", &RoadSegment::turn);
    v.field("rise", &RoadSegment::rise);
    v.field("bridge", &RoadSegment::bridge);
    v.field("rails", &RoadSegment::rails);
  }
};

struct RoadDef {
  std::string name;
  std::vector<float> start;  // x, y, z
  float heading = 0.f;
  float width = 9.f;
  bool pavements = false;  // raised kerbs and pavements on both sides (town streets)
  bool centreLine = true;
  std::vector<RoadSegment> segments;
  static void describe(auto& v) {
    v.field("name", &RoadDef::name);
    v.field("start", &RoadDef::start);
    v.field("heading", &RoadDef::heading);
    v.field("width", &RoadDef::width);
    v.field("pavements", &RoadDef::pavements);
    v.field("centreLine", &RoadDef::centreLine);
    v.field("segments", &RoadDef::segments);
  }
};

struct TerrainDef {
  float size = 1600.f;  // the square the terrain covers, centred on the origin
  float cell = 10.f;
  float base = 0.f;
  float noise = 3.f;  // metres of seeded unevenness
  int seed = 1;
  float blend = 30.f;  // metres beside a road over which the ground meets its natural shape
  // Hills and hollows: x, z, radius, height (negative: a hollow, a valley, a river bed).
  std::vector<std::vector<float>> hills;
  // Ridges: x0, z0, x1, z1, half-width, height — a long hill or valley along a line.
  std::vector<std::vector<float>> ridges;
  std::vector<float> colour;
  static void describe(auto& v) {
    v.field("size", &TerrainDef::size);
    v.field("cell", &TerrainDef::cell);
    v.field("base", &TerrainDef::base);
    v.field("noise", &TerrainDef::noise);
    v.field("seed", &TerrainDef::seed);
    v.field("blend", &TerrainDef::blend);
    v.field("hills", &TerrainDef::hills);
    v.field("ridges", &TerrainDef::ridges);
    v.field("colour", &TerrainDef::colour);
  }
};

// Seeded placement: `count` things of `kind` between `near` and `far` metres from the nearest
// road, inside `area` (x0, z0, x1, z1) when given.
struct SceneryRule {
  std::string kind;  // "tree", "pine", "rock", "bush", "house", "lamp", "fence", "parkedCar"
  int count = 0;
  int seed = 1;
  float near = 8.f;
  float far = 200.f;
  std::vector<float> area;
  static void describe(auto& v) {
    v.field("kind", &SceneryRule::kind);
    v.field("count", &SceneryRule::count);
    v.field("seed", &SceneryRule::seed);
    v.field("near", &SceneryRule::near);
    v.field("far", &SceneryRule::far);
    v.field("area", &SceneryRule::area);
  }
};

// A town grid: rectangular blocks of buildings between the streets.
struct CityBlocks {
  std::vector<float> xs;  // the street lines, west to east
  std::vector<float> zs;  // south to north
  float outer = 130.f;    // the depth of the ring of blocks outside the outermost streets
  int seed = 1;
  // Rectangles (x0, z0, x1, z1) kept free of buildings: the river, the parks.
  std::vector<std::vector<float>> open;
  static void describe(auto& v) {
    v.field("xs", &CityBlocks::xs);
    v.field("zs", &CityBlocks::zs);
    v.field("outer", &CityBlocks::outer);
    v.field("seed", &CityBlocks::seed);
    v.field("open", &CityBlocks::open);
  }
};

struct WaterDef {
  std::vector<float> area;  // x0, z0, x1, z1
  float level = -4.f;
  static void describe(auto& v) {
    v.field("area", &WaterDef::area);
    v.field("level", &WaterDef::level);
  }
};

struct LightDef {
  std::vector<float> sunDirection, sunColour, ambient, groundAmbient, skyTop, skyHorizon, fogColour,
      skylineColour;
  float fogStart = 120.f;
  float fogEnd = 900.f;
  std::string skyline;  // "", "hills", "town" or "peaks"
  float skylineHeight = 0.04f;
  static void describe(auto& v) {
    v.field("sunDirection", &LightDef::sunDirection);
    v.field("sunColour", &LightDef::sunColour);
    v.field("ambient", &LightDef::ambient);
    v.field("groundAmbient", &LightDef::groundAmbient);
    v.field("skyline", &LightDef::skyline);
    v.field("skylineHeight", &LightDef::skylineHeight);
    v.field("skylineColour", &LightDef::skylineColour);
    v.field("skyTop", &LightDef::skyTop);
    v.field("skyHorizon", &LightDef::skyHorizon);
    v.field("fogColour", &LightDef::fogColour);
    v.field("fogStart", &LightDef::fogStart);
    v.field("fogEnd", &LightDef::fogEnd);
  }
};

struct TrackDef {
  std::string name;
  LightDef light;
  TerrainDef terrain;
  std::vector<RoadDef> roads;
  std::vector<SceneryRule> scenery;
  CityBlocks blocks;  // none when it has no street lines
  std::vector<WaterDef> water;
  static void describe(auto& v) {
    v.field("name", &TrackDef::name);
    v.field("light", &TrackDef::light);
    v.field("terrain", &TrackDef::terrain);
    v.field("roads", &TrackDef::roads);
    v.field("scenery", &TrackDef::scenery);
    v.field("blocks", &TrackDef::blocks);
    v.field("water", &TrackDef::water);
  }
};

// A road laid out: its centre line every couple of metres.
struct RoadPoint {
  tr::Vec3 position{0.f};
  tr::Vec3 forward{0.f, 0.f, 1.f};  // level, unit length
  float distance = 0.f;             // metres from the road's start
  bool bridge = false;
  bool railLeft = false, railRight = false;
};

struct Road {
  std::string name;
  float width = 9.f;
  bool pavements = false;
  bool centreLine = true;
  std::vector<RoadPoint> points;

  float length() const { return points.empty() ? 0.f : points.back().distance; }
  // The centre line at `distance` metres (clamped to the road), interpolated.
  RoadPoint at(float distance) const;
  // The right-hand side seen along `forward` (the game's +X is right of +Z).
  static tr::Vec3 right(tr::Vec3 forward) { return {forward.z, 0.f, -forward.x}; }
};

Road layRoad(const RoadDef& def);

struct Track {
  Environment environment = Environment::Mountain;
  TrackDef def;
  std::vector<Road> roads;
  const Road* road(const std::string& name) const;
};

// The track file of one environment, laid out; nullopt with a message naming the file (and the
// road and member) in *error when it is missing or malformed, its numbers are out of the game's
// ranges, or a road leaves the world.
std::optional<Track> loadTrack(Environment e, std::string* error);
std::optional<Track> parseTrack(Environment e, const std::string& text, const std::string& file,
                                std::string* error);

}  // namespace content
