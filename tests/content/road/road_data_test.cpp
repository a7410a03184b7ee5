// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "content/road/road_builder.h"
#include "content/road/road_data.h"
#include "content/road/terrain.h"

using content::Road;
using content::RoadDef;
using content::RoadSegment;

namespace {

// Metres run along the current heading and rise is the height gained over them; arc and turn keep
// their defaults, so the segment bends nowhere.
RoadSegment straight(float metres, float rise = 0.f) {
  RoadSegment s;
  s.straight = metres;
  s.rise = rise;
  return s;
}

// The turn is in degrees and its sign picks the side: positive bends right, negative left, as the
// two quarter circles below show.
RoadSegment arc(float radius, float turn) {
  RoadSegment s;
  s.arc = radius;
  s.turn = turn;
  return s;
}

// Unless a test moves the start, expected positions below are offsets from (10, 5, 20). Heading is
// in degrees, 0 facing +z and 90 facing +x.
RoadDef def(std::vector<RoadSegment> segments, float heading = 0.f) {
  RoadDef s;
  s.name = "R";
  s.start = {10.f, 5.f, 20.f};
  s.heading = heading;
  s.width = 8.f;
  s.segments = std::move(segments);
  return s;
}

}  // namespace

// Each case lays a road from its definition and compares only the last point, its direction and
// the total length with values worked out by hand, so an error in any segment shows up at the end.
TEST(Road, StraightsAndArcsEndWhereASurveyorWouldPutThem) {
  struct Case {
    const char* what;
    std::vector<RoadSegment> segments;
    float heading;
    tr::Vec3 end;
    float endHeading;  // degrees
    float length;
  };
  // A quarter of a circle of radius 50 is 50 * pi / 2, about 78.54 m.
  const float quarter = 50.f * 3.14159265f / 2.f;
  // Ends follow from the circle's centre. The right-hand quarter has its centre 50 m to the right
  // of the start, at x 60, z 20, so it ends at x 60, z 70. The hairpin ends two radii to the
  // right, 10 + 36 = 46, at the z it started from.
  const Case cases[] = {
      {"a straight north", {straight(100.f)}, 0.f, {10.f, 5.f, 120.f}, 0.f, 100.f},
      {"a straight east", {straight(40.f)}, 90.f, {50.f, 5.f, 20.f}, 90.f, 40.f},
      {"a right-hand quarter circle", {arc(50.f, 90.f)}, 0.f, {60.f, 5.f, 70.f}, 90.f, quarter},
      {"a left-hand quarter circle", {arc(50.f, -90.f)}, 0.f, {-40.f, 5.f, 70.f}, -90.f, quarter},
      {"a hairpin", {arc(18.f, 180.f)}, 0.f, {46.f, 5.f, 20.f}, 180.f, 18.f * 3.14159265f},
      {"a climb", {straight(100.f, 10.f)}, 0.f, {10.f, 15.f, 120.f}, 0.f, 100.f},
      {"a straight, a bend and a straight",
       {straight(30.f), arc(20.f, 90.f), straight(30.f)},
       0.f,
       {10.f + 20.f + 30.f, 5.f, 20.f + 30.f + 20.f},
       90.f,
       60.f + 20.f * 3.14159265f / 2.f},
  };
  for (const Case& c : cases) {
    const Road r = content::layRoad(def(c.segments, c.heading));
    const content::RoadPoint& end = r.points.back();
    EXPECT_NEAR(glm::distance(end.position, c.end), 0.f, 0.05f) << c.what;
    // With x first and z second the angle is 0 along +z and grows towards +x, the same convention
    // as the definition's heading.
    const float h = std::atan2(end.forward.x, end.forward.z) * 180.f / 3.14159265f;
    // The remainder wraps the difference to within half a turn. The hairpin may read as -180
    // rather than 180, and the raw difference of -360 would fail though the direction is the same.
    EXPECT_NEAR(std::remainder(h - c.endHeading, 360.f), 0.f, 0.1f) << c.what;
    // Length is measured on the plan: the climb of 10 m over 100 m expects 100, while its sloping
    // length of about 100.5 would miss the tolerance.
    EXPECT_NEAR(r.length(), c.length, 0.05f) << c.what;
    EXPECT_NEAR(r.points.front().position.y, 5.f, 1e-4f)
        << c.what << ": the ends keep their height";
  }
}

TEST(Road, APointAlongItIsInterpolatedAndItsRightHandSideIsPlusXGoingNorth) {
  const Road r = content::layRoad(def({straight(100.f, 10.f)}));
  // Halfway along, z is 20 + 50 = 70 and half of the 10 m rise is gained, so y is 5 + 5 = 10.
  const content::RoadPoint mid = r.at(50.f);
  EXPECT_NEAR(mid.position.z, 70.f, 1e-3f);
  EXPECT_NEAR(mid.position.y, 10.f, 0.05f);
  EXPECT_EQ(r.at(-5.f).position, r.points.front().position) << "clamped to the road";
  EXPECT_EQ(r.at(500.f).position, r.points.back().position);
  // For a level direction (x, 0, z) the right-hand side is (z, 0, -x): north gives east, and east
  // gives south.
  EXPECT_EQ(Road::right({0.f, 0.f, 1.f}), tr::Vec3(1.f, 0.f, 0.f));
  EXPECT_EQ(Road::right({1.f, 0.f, 0.f}), tr::Vec3(0.f, 0.f, -1.f));
}

TEST(Terrain, TheGroundLiesJustUnderTheRoadAndKeepsItsShapeAwayFromIt) {
  content::TerrainDef t;
  t.size = 600.f;
  t.cell = 10.f;
  // Without noise the only relief is the hill, so the heights expected below can be exact figures.
  t.noise = 0.f;
  t.blend = 30.f;
  t.hills = {{150.f, 0.f, 60.f, 40.f}};
  RoadDef s = def({straight(400.f, 20.f)});
  // The road runs along x = 0 from z -200 to 200, so the distance along it is z + 200, which the
  // loop relies on.
  s.start = {0.f, 10.f, -200.f};
  const std::vector<Road> roads = {content::layRoad(s)};
  const content::Terrain ground(t, roads);
  for (float z : {-150.f, 0.f, 150.f}) {
    const float road = roads[0].at(z + 200.f).position.y;
    // The road is 8 m wide, so these are its two edges and its middle.
    for (float x : {-4.f, 0.f, 4.f}) {
      const float below = road - ground.height(x, z);
      EXPECT_GT(below, 0.05f) << "the ground stays under the asphalt at " << x << ", " << z;
      EXPECT_LT(below, 0.6f) << "and close to it at " << x << ", " << z;
    }
  }
  // The hill's top is 150 m from the road and must keep its full 40 m, unflattened by the fitting
  // of ground to road.
  EXPECT_NEAR(ground.height(150.f, 0.f), 40.f, 0.5f) << "the hill away from the road";
  EXPECT_NEAR(ground.height(-250.f, 0.f), 0.f, 0.5f) << "flat ground far from both";
}

TEST(Track, AFileWithoutRoadsOrWithABadRoadIsRefusedWithItsName) {
  struct Case {
    const char* text;
    const char* says;
  };
  // One mistake per case: broken JSON, an empty list, a start of two numbers instead of three, a
  // name used twice, and text where a number belongs.
  const Case cases[] = {
      {"{broken", "tracks/x.json"},
      {R"({"roads":[]})", "no roads"},
      {R"({"roads":[{"name":"A","start":[0,0],"segments":[{"straight":10}]}]})", "road 0 \"A\""},
      {R"({"roads":[{"name":"A","start":[0,0,0],"segments":[{"straight":10}]},
                    {"name":"A","start":[0,0,0],"segments":[{"straight":10}]}]})",
       "road 1 \"A\": needs a name of its own"},
      {R"({"roads":[{"name":"A","start":[0,0,0],"segments":[{"straight":"far"}]}]})", "straight"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps an earlier message from satisfying the checks.
    std::string error;
    EXPECT_FALSE(content::parseTrack(Environment::City, c.text, "tracks/x.json", &error)) << c.text;
    EXPECT_NE(error.find("tracks/x.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// A finite but huge number allocated without bound (a 3e38 m straight) or overflowed the sizes
// made from it (a terrain of 1e9 m, 1e8 trees); a road run off the world piled its points into
// the road index's edge cells, and each look then went over all of them.
TEST(Track, NumbersPastTheGamesRangesAreRefusedNamingTheRoadAndTheMember) {
  // The outermost brace is left open on purpose: a case closes it with "}" or first adds a
  // terrain, scenery or blocks member. Without that ending the text is broken JSON and would be
  // refused for the wrong reason.
  auto road = [](const std::string& segments, const std::string& start = "[0, 0, 0]") {
    return R"({"roads":[{"name":"A","start":)" + start + R"(,"segments":[)" + segments + "]}]";
  };
  // Commas go between items only, since JSON allows none before the first or after the last.
  auto repeat = [](const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
  };
  struct Case {
    std::string text;
    const char* says;
  };
  // Totals are tested with parts that pass singly. Eight half circles of radius 1000 make 8 * 1000
  // * pi = 25132.7 m, over 20000; 2001 straights of 1 m are short enough but too many; four
  // entries of 20000 trees reach 80000. In the last case the edge at z 1600 is only 100 m from the
  // start.
  const Case cases[] = {
      {road(R"({"straight": 3e38})") + "}",
       "road 0 \"A\": segments[0].straight must be between 0 and 6400 (it is 3e+38)"},
      {road(R"({"straight": 10, "rise": 1e38})") + "}",
       "road 0 \"A\": segments[0].rise must be between -2000 and 2000 (it is 1e+38)"},
      {road(R"({"straight": 1e7})") + "}", "segments[0].straight must be between 0 and 6400"},
      {road(R"({"arc": 50, "turn": 1e9})") + "}", "segments[0].turn must be between -720 and 720"},
      {road(repeat(R"({"arc": 1000, "turn": 180})", 8)) + "}",
       "road 0 \"A\": is 25132.7 m long, longer than the 20000 m a road may be"},
      {road(repeat(R"({"straight": 1})", 2001)) + "}",
       "road 0 \"A\": segments has 2001 entries, more than 2000"},
      {road(R"({"straight": 10})", "[0, 0, 1e9]") + "}",
       "road 0 \"A\": start[2] must be between -1600 and 1600"},
      {road(R"({"straight": 10})") + R"(,"terrain":{"size": 1e9}})",
       "tracks/x.json: terrain.size must be between 10 and 3200 (it is 1e+09)"},
      {road(R"({"straight": 10})") + R"(,"terrain":{"cell": 0.001}})", "terrain.cell"},
      {road(R"({"straight": 10})") + R"(,"scenery":[{"kind":"tree","count":100000000}]})",
       "tracks/x.json: scenery[0].count must be between 0 and 20000 (it is 1e+08)"},
      {road(R"({"straight": 10})") + R"(,"scenery":[)" +
           repeat(R"({"kind":"tree","count":20000})", 4) + "]}",
       "tracks/x.json: scenery places 80000 things, more than 60000"},
      {road(R"({"straight": 10})") +
           R"(,"scenery":[{"kind":"tree","count":5,"area":[0,0,1e30,5]}]})",
       "scenery[0].area[2] must be between -1600 and 1600"},
      {road(R"({"straight": 10})") + R"(,"blocks":{"xs":[0, 1e12]}})", "blocks.xs[1]"},
      // Within every range, but off the edge of the world.
      {road(repeat(R"({"straight": 1000})", 3), "[0, 0, 1500]") + "}",
       "road 0 \"A\": it leaves the world (3200 m across) 102 m from its start"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(content::parseTrack(Environment::City, c.text, "tracks/x.json", &error))
        << c.text.substr(0, 120);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// North-south and east-west roads cross at the origin, and the spur starts on the first one's line
// at z 60. The raised road passes over that line at z -60.
TEST(Track, RoadsThatCrossOrMeetArePavedAsJunctionsOnce) {
  content::Track t;
  RoadDef ns = def({straight(200.f)});
  ns.start = {0.f, 0.f, -100.f};
  RoadDef ew = def({straight(200.f)}, 90.f);
  ew.name = "E";
  ew.start = {-100.f, 0.f, 0.f};
  RoadDef spur = def({straight(80.f)}, 90.f);  // from the north-south road's side
  spur.name = "S";
  spur.start = {0.f, 0.f, 60.f};
  RoadDef over = def({straight(200.f)}, 90.f);  // a bridge 8 m above: no junction
  over.name = "O";
  over.start = {-100.f, 8.f, -60.f};
  for (const RoadDef& s : {ns, ew, spur, over}) t.roads.push_back(content::layRoad(s));
  const std::vector<tr::Vec3> j = content::junctionPoints(t);
  // An exact count catches both a junction reported twice, once from each road, and one wrongly
  // made under the bridge.
  ASSERT_EQ(j.size(), 2u);
  // Searching the whole list keeps the checks independent of the order in which junctions are
  // found.
  auto near = [&](tr::Vec3 p) {
    for (const tr::Vec3& q : j) {
      if (glm::distance(p, q) < 2.5f) return true;
    }
    return false;
  };
  EXPECT_TRUE(near({0.f, 0.f, 0.f})) << "the crossing";
  EXPECT_TRUE(near({0.f, 0.f, 60.f})) << "the T";
}
