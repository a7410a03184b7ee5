// SPDX-License-Identifier: MIT
#include "content/road/scenery.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace content {

namespace {
constexpr tr::Vec4 kTrunk{0.42f, 0.3f, 0.2f, 1.f};
constexpr tr::Vec4 kLeaves{0.26f, 0.5f, 0.22f, 1.f};
constexpr tr::Vec4 kPine{0.16f, 0.36f, 0.22f, 1.f};
constexpr tr::Vec4 kRock{0.55f, 0.53f, 0.5f, 1.f};
constexpr tr::Vec4 kWood{0.55f, 0.42f, 0.28f, 1.f};
constexpr tr::Vec4 kMetal{0.36f, 0.38f, 0.4f, 1.f};
constexpr tr::Vec4 kLamp{1.f, 0.9f, 0.65f, 1.f};
constexpr tr::Vec4 kRoof{0.62f, 0.28f, 0.2f, 1.f};
constexpr tr::Vec4 kGlass{0.16f, 0.2f, 0.26f, 1.f};
// A building's foot: its walls and the ground before them darken over this many metres, down
// to this openness where they meet.
constexpr float kFootShade = 1.2f;
constexpr float kFootOpen = 0.55f;
constexpr tr::Vec4 kFacades[] = {{0.86f, 0.8f, 0.7f, 1.f},
                                 {0.66f, 0.7f, 0.76f, 1.f},
                                 {0.8f, 0.62f, 0.5f, 1.f},
                                 {0.72f, 0.72f, 0.68f, 1.f}};
constexpr tr::Vec4 kHouseWalls[] = {{0.93f, 0.9f, 0.82f, 1.f}, {0.86f, 0.78f, 0.64f, 1.f}};
constexpr tr::Vec4 kCarPaints[] = {
    {0.7f, 0.16f, 0.14f, 1.f}, {0.2f, 0.34f, 0.62f, 1.f}, {0.82f, 0.82f, 0.8f, 1.f}};

struct Rng {
  std::mt19937 gen;
  explicit Rng(int seed) : gen(static_cast<std::uint32_t>(seed) * 2654435761u + 17u) {}
  float operator()(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(gen);
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); }
};

bool inWater(const Track& t, const Terrain& ground, float x, float z) {
  for (const WaterDef& w : t.def.water) {
    if (w.area.size() == 4 && x > w.area[0] && x < w.area[2] && z > w.area[1] && z < w.area[3] &&
        ground.height(x, z) < w.level + 0.5f) {
      return true;
    }
  }
  return false;
}

// Where one prop stands: on the ground, facing its nearest road, at its own size.
struct Spot {
  tr::Vec3 at;
  tr::Vec3 toRoad;
  const RoadPoint& road;  // the nearest centre-line point
  float size;
};

// Tree trunks and rocks stop the chase camera's view (cars pass them); foliage does not: a
// view that jumped in for every crown it grazed would bob all through a wood. The blockers are
// coarser than the looks, as the view keeps a sphere's room around the eye.
void tree(const SceneryContext& c, const Spot& o) {
  const tr::Vec3 at = o.at;
  const float s = o.size;
  const tr::Vec3 foot = at - tr::Vec3(0.f, 0.3f, 0.f);
  c.palette.layer("Trunks", kTrunk).cylinder(foot, 0.28f * s, 0.2f * s, 2.6f * s, 5);
  c.viewBlockers.cylinder(foot, 0.28f * s, 0.2f * s, 2.6f * s, 4);
  c.palette.layer("Leaves", kLeaves)
      .blob(at + tr::Vec3(0.f, 3.6f * s, 0.f), tr::Vec3(2.3f, 2.6f, 2.3f) * s, 3, 6);
}

void pine(const SceneryContext& c, const Spot& o) {
  const tr::Vec3 at = o.at;
  const float s = o.size;
  const tr::Vec3 foot = at - tr::Vec3(0.f, 0.3f, 0.f);
  c.palette.layer("Trunks", kTrunk).cylinder(foot, 0.22f * s, 0.16f * s, 1.8f * s, 5);
  c.viewBlockers.cylinder(foot, 0.22f * s, 0.16f * s, 1.8f * s, 4);
  MeshBuilder& crown = c.palette.layer("Pines", kPine);
  crown.cylinder(at + tr::Vec3(0.f, 1.3f * s, 0.f), 2.1f * s, 0.f, 4.2f * s, 6);
  crown.cylinder(at + tr::Vec3(0.f, 3.6f * s, 0.f), 1.5f * s, 0.f, 3.4f * s, 6);
}

void rock(const SceneryContext& c, const Spot& o, Rng& rng) {
  const float s = o.size;
  const tr::Vec3 size = tr::Vec3(rng(1.f, 2.6f), rng(0.6f, 1.4f), rng(1.f, 2.4f)) * s;
  const tr::Vec3 centre = o.at + tr::Vec3(0.f, 0.2f, 0.f);
  c.palette.layer("Rocks", kRock).blob(centre, size, 2, 5);
  c.viewBlockers.blob(centre, size, 2, 5);
}

void bush(Palette& p, const Spot& o) {
  p.layer("Leaves", kLeaves)
      .blob(o.at + tr::Vec3(0.f, 0.5f, 0.f), tr::Vec3(1.4f, 1.f, 1.4f) * o.size, 2, 5);
}

// Three posts on the ground along the road, two rails between them.
void fence(const SceneryContext& c, const Spot& o) {
  const tr::Vec3 along = o.road.forward;
  MeshBuilder& wood = c.palette.layer("Fences", kWood);
  for (float k : {-4.f, 0.f, 4.f}) {
    const tr::Vec3 post = o.at + along * k;
    wood.box(tr::Vec3(post.x, c.terrain.height(post.x, post.z) + 0.5f, post.z),
             {0.08f, 0.6f, 0.08f}, along);
  }
  for (float h : {0.55f, 0.95f})
    wood.box(o.at + tr::Vec3(0.f, h, 0.f), {0.04f, 0.06f, 4.1f}, along);
}

// A street lamp stands at road height (on a city's kerb a little above it), its head over
// the road.
void lamp(const SceneryContext& c, const Spot& o) {
  Palette& p = c.palette;
  const tr::Vec3 toRoad = o.toRoad;
  const float base = o.road.position.y + (c.track.def.blocks.xs.empty() ? 0.f : 0.15f);
  const tr::Vec3 foot{o.at.x, std::min(base, o.at.y + 5.f), o.at.z};
  p.layer("Metal", kMetal).cylinder(foot, 0.12f, 0.09f, 6.5f, 5);
  p.layer("Metal", kMetal)
      .box(foot + tr::Vec3(0.f, 6.4f, 0.f) + toRoad * 0.9f, {0.07f, 0.07f, 0.9f}, toRoad);
  p.layer("Lamps", kLamp, "", false, 1.f)
      .box(foot + tr::Vec3(0.f, 6.25f, 0.f) + toRoad * 1.7f, {0.22f, 0.08f, 0.35f}, toRoad);
}

// Houses keep 15 m apart; a spot nearer another house stays empty (false).
bool house(const SceneryContext& c, const Spot& o, Rng& rng, std::vector<tr::Vec2>& houses) {
  const tr::Vec3 at = o.at;
  bool crowded = false;
  for (const tr::Vec2& h : houses) crowded = crowded || glm::distance(h, {at.x, at.z}) < 15.f;
  if (crowded) return false;
  houses.push_back({at.x, at.z});
  const float w = rng(7.f, 10.f), d = rng(7.f, 9.f), h = rng(4.5f, 6.f);
  const tr::Vec3 half{w / 2.f, h / 2.f, d / 2.f};
  const tr::Vec3 centre = at + tr::Vec3(0.f, h / 2.f - 0.5f, 0.f);
  const tr::Vec4 wall = kHouseWalls[rng.pick(2)];
  c.palette
      .layer(wall == kHouseWalls[0] ? "HouseWallsA" : "HouseWallsB", wall, "windows", true, 0.f, 0,
             tr::Vec2(1.f))
      .groundedBox(centre, half, o.toRoad, 7.f, kFootShade + 0.5f, kFootOpen);  // 0.5 m sunk
  // The ridge runs along the road.
  c.palette.layer("Roofs", kRoof)
      .gable(at + tr::Vec3(0.f, h - 0.5f, 0.f), d + 0.8f, w + 0.8f, 3.f, Road::right(o.toRoad));
  c.solids.box(centre, half, o.toRoad);
  return true;
}

void parkedCar(const SceneryContext& c, const Spot& o, Rng& rng) {
  const tr::Vec3 at = o.at;
  const tr::Vec3 along = o.road.forward;
  const tr::Vec4 paint = kCarPaints[rng.pick(3)];
  const char* layer = paint == kCarPaints[0]   ? "CarsRed"
                      : paint == kCarPaints[1] ? "CarsBlue"
                                               : "CarsWhite";
  c.palette.layer(layer, paint).box(at + tr::Vec3(0.f, 0.55f, 0.f), {0.9f, 0.4f, 2.1f}, along);
  c.palette.layer("Glass", kGlass)
      .box(at + tr::Vec3(0.f, 1.15f, -0.2f), {0.8f, 0.28f, 1.1f}, along);
  c.solids.box(at + tr::Vec3(0.f, 0.75f, 0.f), {0.9f, 0.6f, 2.1f}, along);
}

// One prop of the rule's kind at the spot; false when none was placed (a crowded house, a
// kind the game does not know).
bool placeProp(const SceneryContext& c, const std::string& kind, const Spot& o, Rng& rng,
               std::vector<tr::Vec2>& houses) {
  if (kind == "tree") {
    tree(c, o);
  } else if (kind == "pine") {
    pine(c, o);
  } else if (kind == "rock") {
    rock(c, o, rng);
  } else if (kind == "bush") {
    bush(c.palette, o);
  } else if (kind == "fence") {
    fence(c, o);
  } else if (kind == "lamp") {
    lamp(c, o);
  } else if (kind == "house") {
    return house(c, o, rng, houses);
  } else if (kind == "parkedCar") {
    parkedCar(c, o, rng);
  } else {
    return false;
  }
  return true;
}

// Tries up to 40 random spots a prop until the rule has its count: a spot must lie inside the
// map's edge, near enough a road but not on it, and out of the water.
void placeRule(const SceneryContext& c, const SceneryRule& rule, float edge,
               std::vector<tr::Vec2>& houses) {
  Rng rng(rule.seed);
  const std::vector<float> area =
      rule.area.size() == 4 ? rule.area : std::vector<float>{-edge, -edge, edge, edge};
  int placed = 0;
  const long long attempts = 40LL * std::max(0, rule.count);
  for (long long attempt = 0; attempt < attempts && placed < rule.count; ++attempt) {
    const float x = rng(area[0], area[2]), z = rng(area[1], area[3]);
    if (std::fabs(x) > edge || std::fabs(z) > edge) continue;
    const RoadIndex::Nearest n = c.roads.nearest(x, z, rule.far);
    if (!n.road || n.distance < rule.near) continue;
    if (inWater(c.track, c.terrain, x, z)) continue;
    const tr::Vec3 at{x, c.terrain.height(x, z), z};
    // Facing the road: from the prop towards its nearest centre-line point.
    tr::Vec3 toRoad = n.point->position - at;
    toRoad.y = 0.f;
    toRoad = glm::length(toRoad) > 1e-3f ? glm::normalize(toRoad) : tr::Vec3(0.f, 0.f, 1.f);
    const float size = rng(0.8f, 1.3f);
    if (placeProp(c, rule.kind, Spot{at, toRoad, *n.point, size}, rng, houses)) ++placed;
  }
}

}  // namespace

namespace {

// 0 … 1, the same for the same place on every build.
float hashOf(float x) {
  const float h = std::sin(x * 12.9898f) * 43758.5453f;
  return h - std::floor(h);
}

// A block's pavement, its paving running on from the kerb (8 m to the tile) and shaded over
// the metre before the building line, where the walls shut out half the sky.
void pavementTop(MeshBuilder& m, float x0, float x1, float z0, float z1, float y, float inset) {
  const float in = std::min(inset, (x1 - x0) / 2.f), inZ = std::min(inset, (z1 - z0) / 2.f);
  const float shade = std::min(kFootShade, in), shadeZ = std::min(kFootShade, inZ);
  const float xs[] = {x0, x0 + in - shade, x0 + in, x1 - in, x1 - in + shade, x1};
  const float zs[] = {z0, z0 + inZ - shadeZ, z0 + inZ, z1 - inZ, z1 - inZ + shadeZ, z1};
  constexpr int kLines = 6;
  // Open by the distance out from the building line, shut in on it and under the buildings.
  auto open = [&](float x, float z) {
    const float dx = std::max({x0 + in - x, x - (x1 - in), 0.f});
    const float dz = std::max({z0 + inZ - z, z - (z1 - inZ), 0.f});
    const float out = std::sqrt(dx * dx + dz * dz);
    return shade > 0.f ? kFootOpen + (1.f - kFootOpen) * std::min(out / shade, 1.f) : 1.f;
  };
  std::uint32_t index[kLines][kLines];
  for (int i = 0; i < kLines; ++i) {
    for (int j = 0; j < kLines; ++j) {
      index[i][j] = m.vertex({xs[i], y, zs[j]}, {0.f, 1.f, 0.f},
                             {(zs[j] - z0) / 8.f, (xs[i] - x0) / 8.f}, open(xs[i], zs[j]));
    }
  }
  for (int i = 0; i + 1 < kLines; ++i) {
    for (int j = 0; j + 1 < kLines; ++j) {
      if (xs[i + 1] - xs[i] < 1e-4f || zs[j + 1] - zs[j] < 1e-4f) continue;
      m.tri(index[i][j], index[i][j + 1], index[i + 1][j + 1]);
      m.tri(index[i][j], index[i + 1][j + 1], index[i + 1][j]);
    }
  }
}

struct CityBuilding {
  tr::Vec3 centre, half, outward;
  int colour;
};

// One of the town's buildings: flats or offices by a hash of where it stands (the layout's own
// random sequence stays as it was), most with shops along the street under a fascia, a roof
// slab and on some a plant room.
void cityBuilding(const SceneryContext& c, const CityBuilding& b) {
  const float pick = hashOf(b.centre.x * 0.37f + b.centre.z * 1.13f);
  const bool offices = b.half.y > 9.f && pick < 0.4f;
  if (offices) {
    c.palette.layer("Offices", kFacades[1], "offices", true, 0.f, 0, tr::Vec2(1.f))
        .groundedBox(b.centre, b.half, b.outward, 12.f, kFootShade, kFootOpen);
  } else {
    c.palette
        .layer("Facades" + std::to_string(b.colour), kFacades[b.colour], "windows", true, 0.f, 0,
               tr::Vec2(1.f))
        .groundedBox(b.centre, b.half, b.outward, 12.f, kFootShade, kFootOpen);
  }
  const float foot = b.centre.y - b.half.y;
  if (pick > 0.15f) {
    // 3.6 m of shop front standing just proud of the street face.
    const tr::Vec3 front = b.centre + b.outward * (b.half.z + 0.12f);
    c.palette.layer("ShopFronts", {1.f, 1.f, 1.f, 1.f}, "shops", false, 0.f, 0, tr::Vec2(1.f))
        .groundedBox({front.x, foot + 1.8f, front.z}, {b.half.x, 1.8f, 0.12f}, b.outward, 7.2f,
                     kFootShade, kFootOpen);
  }
  MeshBuilder& roof = c.palette.layer("RoofTops", {0.35f, 0.35f, 0.37f, 1.f}, "", false);
  const float top = b.centre.y + b.half.y;
  roof.box({b.centre.x, top + 0.2f, b.centre.z}, {b.half.x + 0.3f, 0.25f, b.half.z + 0.3f},
           b.outward);
  if (pick > 0.5f) {
    const tr::Vec3 side = Road::right(b.outward) * (b.half.x * (pick - 0.75f));
    roof.box(tr::Vec3(b.centre.x, top + 1.25f, b.centre.z) + side - b.outward * (b.half.z * 0.3f),
             {std::min(2.5f, b.half.x * 0.3f), 0.8f, std::min(2.f, b.half.z * 0.3f)}, b.outward);
  }
}

}  // namespace

void placeScenery(const SceneryContext& c) {
  const float edge = c.terrain.half() - 15.f;
  std::vector<tr::Vec2> houses;
  for (const SceneryRule& rule : c.track.def.scenery) placeRule(c, rule, edge, houses);
}

void buildCityBlocks(const SceneryContext& c) {
  const CityBlocks& b = c.track.def.blocks;
  if (b.xs.size() < 2 || b.zs.size() < 2) return;
  std::vector<float> xs = b.xs, zs = b.zs;
  xs.insert(xs.begin(), xs.front() - b.outer);
  xs.push_back(xs.back() + b.outer);
  zs.insert(zs.begin(), zs.front() - b.outer);
  zs.push_back(zs.back() + b.outer);
  Rng rng(b.seed);
  const float kerb = 6.f;       // the street's half width: the pavement starts here
  const float pavement = 4.5f;  // then the buildings
  MeshBuilder& slabs = c.palette.layer("Pavements", {0.74f, 0.72f, 0.69f, 1.f}, "paving", false);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
      const float x0 = xs[i] + kerb, x1 = xs[i + 1] - kerb;
      const float z0 = zs[j] + kerb, z1 = zs[j + 1] - kerb;
      bool open = false;
      for (const auto& o : b.open) {
        open = open || (o.size() == 4 && x0 < o[2] && x1 > o[0] && z0 < o[3] && z1 > o[1]);
      }
      if (open) continue;
      const tr::Vec3 centre{(x0 + x1) / 2.f, -0.2f, (z0 + z1) / 2.f};
      const tr::Vec3 half{(x1 - x0) / 2.f, 0.35f, (z1 - z0) / 2.f};
      slabs.groundedBox(centre, half, {0.f, 0.f, 1.f}, 8.f, 0.f, 1.f, false);
      pavementTop(slabs, x0, x1, z0, z1, centre.y + half.y, pavement);
      c.solids.box(centre, half);
      // Buildings along each side of the block, facing the street; the east and west rows
      // leave the corners to the north and south rows.
      struct Side {
        tr::Vec3 from, to, outward;
        float margin;
      };
      const float bx0 = x0 + pavement, bx1 = x1 - pavement, bz0 = z0 + pavement,
                  bz1 = z1 - pavement;
      const Side sides[] = {{{bx0, 0.f, bz0}, {bx1, 0.f, bz0}, {0.f, 0.f, -1.f}, 0.f},
                            {{bx0, 0.f, bz1}, {bx1, 0.f, bz1}, {0.f, 0.f, 1.f}, 0.f},
                            {{bx0, 0.f, bz0}, {bx0, 0.f, bz1}, {-1.f, 0.f, 0.f}, 22.f},
                            {{bx1, 0.f, bz0}, {bx1, 0.f, bz1}, {1.f, 0.f, 0.f}, 22.f}};
      const float centreDistance = glm::length(tr::Vec2(centre.x, centre.z - 80.f));
      for (const Side& s : sides) {
        const float length = glm::distance(s.from, s.to);
        const tr::Vec3 dir = (s.to - s.from) / std::max(1e-3f, length);
        float at = s.margin;
        while (at < length - s.margin - 8.f) {
          const float w = std::min(rng(16.f, 28.f), length - s.margin - at);
          const float d = rng(12.f, 20.f);
          const float tall = std::max(0.f, 1.f - centreDistance / 450.f);
          const float h = rng(9.f, 18.f) + tall * rng(6.f, 30.f);
          const tr::Vec3 foot = s.from + dir * (at + w / 2.f) - s.outward * (d / 2.f);
          const tr::Vec3 bhalf{w / 2.f - 0.5f, h / 2.f, d / 2.f};
          const tr::Vec3 bcentre = foot + tr::Vec3(0.f, h / 2.f + 0.1f, 0.f);
          const int colour = rng.pick(2) * 2;  // few facade materials keep the draws few
          cityBuilding(c, {bcentre, bhalf, s.outward, colour});
          c.solids.box(bcentre, bhalf, s.outward);
          at += w;
        }
      }
    }
  }
}

}  // namespace content
