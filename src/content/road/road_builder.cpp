// SPDX-License-Identifier: MIT
#include "content/road/road_builder.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "content/road/road_meshes.h"
#include "content/road/scenery.h"
#include "content/road/terrain.h"
#include "platform/physics.h"
#include "track/failure_zone.h"

namespace content {

namespace {
constexpr tr::Vec4 kAsphalt{0.36f, 0.37f, 0.4f, 1.f};
constexpr tr::Vec4 kPaint{0.95f, 0.95f, 0.92f, 1.f};
constexpr tr::Vec4 kRail{0.72f, 0.74f, 0.76f, 1.f};
constexpr tr::Vec4 kConcrete{0.68f, 0.66f, 0.62f, 1.f};
constexpr tr::Vec4 kWater{0.08f, 0.27f, 0.34f, 1.f};
constexpr tr::Vec4 kBank{0.47f, 0.42f, 0.32f, 1.f};  // wet mud and sand
constexpr tr::Vec4 kRock{0.5f, 0.48f, 0.45f, 1.f};
constexpr tr::Vec4 kDirt{0.5f, 0.41f, 0.3f, 1.f};
// Ground steeper than these (the cosine of its slope: 40 and 29 degrees) shows rock, then dirt.
constexpr float kRockSlope = 0.766f;
constexpr float kDirtSlope = 0.875f;
constexpr float kRockTile = 8.f, kDirtTile = 6.f;  // metres to a texture's tile
constexpr tr::Vec4 kBarrier{0.9f, 0.2f, 0.16f, 1.f};

tr::Vec3 vec(const std::vector<float>& v, tr::Vec3 fallback) {
  return v.size() == 3 ? tr::Vec3{v[0], v[1], v[2]} : fallback;
}

float yawOf(tr::Vec3 forward) {
  return std::atan2(forward.x, forward.z) * 180.f / 3.14159265f;
}

tr::GameObject& solid(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                      const std::string& tag, std::shared_ptr<const tr::MeshData> mesh) {
  tr::GameObject& o = scene.createObject(name, &parent);
  o.setTag(tag);
  o.addComponent<tr::Collider>({.shape = tr::TriangleMeshShape{std::move(mesh)}});
  return o;
}

// A volume tagged "GameOverLayer": the player's car entering it fails the run (the car's
// failure rules see to it), for `cause`.
tr::GameObject& zone(tr::Scene& scene, tr::GameObject& parent, tr::Vec3 centre, tr::Vec3 size,
                     float yaw, FailCause cause) {
  tr::GameObject& o = scene.createObject("FailureZone", &parent);
  o.setTag("GameOverLayer");
  o.transform().setPosition(centre);
  o.transform().setEulerAngles({0.f, yaw, 0.f});
  o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}, .isTrigger = true});
  o.addComponent<FailureZone>().cause = cause;
  return o;
}

// Whether (x, z) lies over one of the track's waters: a fall there ends in the water.
bool overWater(const Track& track, float x, float z) {
  for (const WaterDef& w : track.def.water) {
    if (w.area.size() != 4) continue;
    if (x >= std::min(w.area[0], w.area[2]) && x <= std::max(w.area[0], w.area[2]) &&
        z >= std::min(w.area[1], w.area[3]) && z <= std::max(w.area[1], w.area[3])) {
      return true;
    }
  }
  return false;
}

tr::GameObject& wall(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                     tr::Vec3 centre, tr::Vec3 size, float yaw = 0.f) {
  tr::GameObject& o = scene.createObject(name, &parent);
  o.setTag("Sidewall");
  o.transform().setPosition(centre);
  o.transform().setEulerAngles({0.f, yaw, 0.f});
  o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}});
  return o;
}

bool nearJunction(const std::vector<tr::Vec3>& junctions, tr::Vec3 p, float radius) {
  for (const tr::Vec3& j : junctions) {
    if (glm::length(tr::Vec2(p.x - j.x, p.z - j.z)) < radius) return true;
  }
  return false;
}

float widestAt(const Track& track, tr::Vec3 p) {
  float w = 0.f;
  for (const Road& r : track.roads) {
    for (const RoadPoint& q : r.points) {
      if (glm::length(tr::Vec2(q.position.x - p.x, q.position.z - p.z)) < r.width) {
        w = std::max(w, r.width);
        break;
      }
    }
  }
  return w > 0.f ? w : 9.f;
}
}  // namespace

std::vector<tr::Vec3> junctionPoints(const Track& track) {
  std::vector<tr::Vec3> out;
  auto add = [&](tr::Vec3 p) {
    if (!nearJunction(out, p, 10.f)) out.push_back(p);
  };
  const RoadIndex index(track.roads);
  for (const Road& r : track.roads) {
    // A road that ends on another road's side (a T), or starts there.
    for (const RoadPoint* end : {&r.points.front(), &r.points.back()}) {
      const auto n = index.nearest(end->position.x, end->position.z, r.width / 2.f + 2.f, &r);
      if (n.road && std::fabs(n.point->position.y - end->position.y) < 1.5f) add(n.point->position);
    }
    // Two roads crossing.
    for (const RoadPoint& p : r.points) {
      const auto n = index.nearest(p.position.x, p.position.z, 1.5f, &r);
      if (n.road && std::fabs(n.point->position.y - p.position.y) < 1.5f) add(p.position);
    }
  }
  return out;
}

tr::Lighting trackLighting(const Track& track) {
  tr::Lighting l;
  const LightDef& s = track.def.light;
  if (s.sunDirection.size() == 3)
    l.sunDirection = glm::normalize(vec(s.sunDirection, l.sunDirection));
  l.sunColour = vec(s.sunColour, l.sunColour);
  l.ambient = vec(s.ambient, l.ambient);
  l.skyTop = vec(s.skyTop, l.skyTop);
  l.skyHorizon = vec(s.skyHorizon, l.skyHorizon);
  l.fogColour = vec(s.fogColour, l.fogColour);
  l.fogStart = s.fogStart;
  l.fogEnd = std::max(s.fogStart + 1.f, s.fogEnd);
  // Without its own, the ground bounces back a share of the sky's light, in the ground's colour.
  const std::vector<float>& ground = track.def.terrain.colour;
  const tr::Vec3 groundColour = ground.size() == 3 ? vec(ground, {}) : tr::Vec3(0.4f, 0.5f, 0.3f);
  l.groundAmbient = vec(s.groundAmbient, l.ambient * (0.35f + 0.45f * groundColour));
  l.skylineColour = vec(s.skylineColour, l.skylineColour);
  l.skylineHeight = std::clamp(s.skylineHeight, 0.f, 0.3f);
  using Skyline = tr::Lighting::Skyline;
  if (s.skyline == "hills") {
    l.skyline = Skyline::Hills;
  } else if (s.skyline == "town") {
    l.skyline = Skyline::Town;
  } else if (s.skyline == "peaks") {
    l.skyline = Skyline::Peaks;
  } else if (!s.skyline.empty()) {
    tr::log::warn("track \"" + track.def.name + "\": skyline \"" + s.skyline +
                  "\" is none of hills, town, peaks; its sky has no land beyond the map");
  }
  return l;
}

namespace {
// What every step of a track's build shares.
struct TrackBuild {
  tr::Scene& scene;
  tr::GameObject& parent;
  const Track& track;
  const Terrain& terrain;
  const RoadIndex& roads;
  const std::vector<tr::Vec3>& junctions;
  Palette& palette;
  TrackStats& stats;
};

// Whether a ground triangle spanning heights [low, high] around (x, z) is a water's bank: near
// the water and close to its level, where the ground shows wet mud rather than grass.
bool onBank(const Track& track, float x, float z, float low, float high) {
  constexpr float kReach = 30.f;  // metres beyond the water's rectangle
  for (const WaterDef& w : track.def.water) {
    if (w.area.size() != 4) continue;
    const bool near = x > w.area[0] - kReach && x < w.area[2] + kReach && z > w.area[1] - kReach &&
                      z < w.area[3] + kReach;
    if (near && low < w.level + 1.6f && high > w.level - 4.f) return true;
  }
  return false;
}

// Where a face of ground at `p` facing `n` reads a texture `tile` metres across: on the plane
// the face turns to most (the map's, or an upright one along x or z), so a steep face's
// texture is laid on it rather than stretched down it from above.
int projectionPlane(tr::Vec3 n) {
  const tr::Vec3 a = glm::abs(n);
  if (a.y >= a.x && a.y >= a.z) return 0;
  return a.x >= a.z ? 1 : 2;
}
tr::Vec2 projectedUv(tr::Vec3 p, int plane, float tile) {
  if (plane == 0) return tr::Vec2(p.x, p.z) / tile;
  if (plane == 1) return tr::Vec2(p.z, p.y) / tile;
  return tr::Vec2(p.x, p.y) / tile;
}

// The ground, drawn last among the opaque meshes and collided as one mesh; its banks along the
// water are drawn apart, in the mud's colour, and its slopes as dirt and then rock by how steep
// each face is (looks only: the collider is the same).
void buildGround(TrackBuild& b) {
  const Terrain& terrain = b.terrain;
  const int n = terrain.rows();
  const float half = terrain.half(), cell = terrain.cell();
  const tr::Vec4 colour = b.track.def.terrain.colour.size() == 3
                              ? tr::Vec4(vec(b.track.def.terrain.colour, {}), 1.f)
                              : tr::Vec4(0.4f, 0.56f, 0.32f, 1.f);
  MeshBuilder& ground = b.palette.layer("Ground", colour, "grass", false, 0.f, 10);
  MeshBuilder& banks = b.palette.layerOn("Ground", "Banks", kBank, "grass", 9);
  MeshBuilder& dirt = b.palette.layerOn("Ground", "Dirt", kDirt, "dirt", 10);
  MeshBuilder& rock = b.palette.layerOn("Ground", "Rock", kRock, "rock", 10);
  // A slope's faces share a grid point's vertex where they lay their texture on the same plane.
  std::unordered_map<std::uint64_t, std::uint32_t> shared[2];
  MeshBuilder collide;
  const auto& h = terrain.heights();
  auto at = [&](int r, int c) { return h[static_cast<std::size_t>(r * n + c)]; };
  auto position = [&](int r, int c) {
    return tr::Vec3{-half + static_cast<float>(c) * cell, at(r, c),
                    -half + static_cast<float>(r) * cell};
  };
  auto normal = [&](int r, int c) {
    const float dx = at(r, std::min(c + 1, n - 1)) - at(r, std::max(c - 1, 0));
    const float dz = at(std::min(r + 1, n - 1), c) - at(std::max(r - 1, 0), c);
    return glm::normalize(tr::Vec3(-dx, 2.f * cell, -dz));
  };
  auto uv = [&](int r, int c) {
    // 6 m to the grass's tile: blades at the car's distance; the renderer drifts its colour.
    return tr::Vec2{static_cast<float>(c) * cell / 6.f, static_cast<float>(r) * cell / 6.f};
  };
  // Baked once: how open each grid point is to the sky (cut slopes' feet, valley floors).
  std::vector<float> open(h.size());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const tr::Vec3 p = position(r, c);
      open[static_cast<std::size_t>(r * n + c)] = terrain.openness(p.x, p.z, p.y);
    }
  }
  auto openAt = [&](int r, int c) { return open[static_cast<std::size_t>(r * n + c)]; };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      ground.vertex(position(r, c), normal(r, c), uv(r, c), openAt(r, c));
      collide.vertex(position(r, c), {0.f, 1.f, 0.f});
    }
  }
  for (int r = 0; r + 1 < n; ++r) {
    for (int c = 0; c + 1 < n; ++c) {
      const auto i = static_cast<std::uint32_t>(r * n + c);
      const auto cols = static_cast<std::uint32_t>(n);
      collide.tri(i, i + cols, i + 1);
      collide.tri(i + 1, i + cols, i + cols + 1);
      const float corners[4] = {at(r, c), at(r + 1, c), at(r, c + 1), at(r + 1, c + 1)};
      const tr::Vec3 mid = position(r, c) + tr::Vec3(cell / 2.f, 0.f, cell / 2.f);
      if (onBank(b.track, mid.x, mid.z, *std::min_element(corners, corners + 4),
                 *std::max_element(corners, corners + 4))) {
        std::uint32_t quad[4];
        int k = 0;
        for (auto [dr, dc] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
          quad[k++] = banks.vertex(position(r + dr, c + dc), normal(r + dr, c + dc),
                                   uv(r + dr, c + dc), openAt(r + dr, c + dc));
        }
        banks.tri(quad[0], quad[1], quad[2]);
        banks.tri(quad[2], quad[1], quad[3]);
      } else {
        const std::pair<int, int> halves[2][3] = {{{0, 0}, {1, 0}, {0, 1}},
                                                  {{0, 1}, {1, 0}, {1, 1}}};
        for (const auto& corners : halves) {
          tr::Vec3 p[3];
          for (int k = 0; k < 3; ++k) p[k] = position(r + corners[k].first, c + corners[k].second);
          const tr::Vec3 face = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
          if (face.y >= kDirtSlope) {
            const auto at = [&](int k) {
              return i + static_cast<std::uint32_t>(corners[k].first) * cols +
                     static_cast<std::uint32_t>(corners[k].second);
            };
            ground.tri(at(0), at(1), at(2));
            continue;
          }
          const bool bare = face.y < kRockSlope;
          MeshBuilder& slope = bare ? rock : dirt;
          const int plane = projectionPlane(face);
          std::uint32_t v[3];
          for (int k = 0; k < 3; ++k) {
            const auto [dr, dc] = corners[k];
            const auto grid = static_cast<std::uint64_t>((r + dr) * n + (c + dc));
            auto [it, fresh] = shared[bare ? 1 : 0].try_emplace(grid * 3 + plane, 0u);
            if (fresh) {
              it->second = slope.vertex(p[k], normal(r + dr, c + dc),
                                        projectedUv(p[k], plane, bare ? kRockTile : kDirtTile),
                                        openAt(r + dr, c + dc));
            }
            v[k] = it->second;
          }
          slope.tri(v[0], v[1], v[2]);
        }
      }
    }
  }
  solid(b.scene, b.parent, "Ground", "Untagged", collide.collision());
  b.stats.lowestGround = terrain.lowest();
}

// A junction paved over the roads that meet there.
void junctionPad(MeshBuilder& asphalt, tr::Vec3 j, float radius) {
  const tr::Vec3 centre = j + tr::Vec3(0.f, 0.02f, 0.f);
  const int sides = 16;
  const auto mid = asphalt.vertex(centre, {0.f, 1.f, 0.f}, {0.5f, 0.5f});
  for (int k = 0; k <= sides; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
    // The asphalt at the road's scale: 8 m across, its tiles' 2 m stretches one after another.
    const tr::Vec2 off = tr::Vec2(std::sin(a), std::cos(a)) * radius;
    asphalt.vertex(centre + tr::Vec3(off.x, 0.f, off.y), {0.f, 1.f, 0.f},
                   {0.5f + off.x / 8.f, 0.5f + off.y / (2.f * tr::kAsphaltTiles)});
  }
  for (int k = 0; k < sides; ++k) {
    asphalt.tri(mid, mid + static_cast<std::uint32_t>(k) + 1,
                mid + static_cast<std::uint32_t>(k) + 2);
  }
}

// On a town's streets, a stop line before the junction on each way of every road through it.
void stopLines(const Track& track, tr::Vec3 j, float radius, MeshBuilder& paint) {
  for (const Road& road : track.roads) {
    for (float sign : {1.f, -1.f}) {
      // The point of this road closest to the junction, then a stop line before it.
      const RoadPoint* closest = nullptr;
      float best = road.width;
      for (const RoadPoint& p : road.points) {
        const float d = glm::length(tr::Vec2(p.position.x - j.x, p.position.z - j.z));
        if (d < best) {
          best = d;
          closest = &p;
        }
      }
      if (!closest) continue;
      const float at = closest->distance - sign * (radius + 1.2f);
      if (at < 0.f || at > road.length()) continue;
      const RoadPoint p = road.at(at);
      const tr::Vec3 forward = p.forward * sign;
      const tr::Vec3 lane = p.position + Road::right(forward) * (road.width / 4.f);
      paint.box(lane + tr::Vec3(0.f, 0.03f, 0.f), {road.width / 4.f - 0.4f, 0.01f, 0.25f}, forward);
    }
  }
}

// Roads: the surface the road check reads, its paint, rails and decks; then the junctions.
void buildRoads(TrackBuild& b) {
  MeshBuilder surfaces, decks, rails;
  MeshBuilder& asphalt = b.palette.layer("Asphalt", kAsphalt, "asphalt", false, 0.f, 5);
  MeshBuilder& paint = b.palette.layer("Paint", kPaint, "", false);
  for (const Road& road : b.track.roads) {
    roadSurface(road, surfaces, decks, asphalt,
                [&](tr::Vec3 p) { return b.terrain.openness(p.x, p.z, p.y); });
    const float clear = road.width * 0.75f + 1.f;
    roadPaint(road, b.junctions, clear, paint);
    guardRails(road, b.palette.layer("Rails", kRail), rails);
    bridgeDecks(
        road, [&](float x, float z) { return b.terrain.natural(x, z); },
        b.palette.layer("Bridges", kConcrete));
  }
  const bool town = !b.track.def.blocks.xs.empty();
  for (const tr::Vec3& j : b.junctions) {
    const float radius = widestAt(b.track, j) * 0.5f * 1.45f;
    junctionPad(asphalt, j, radius);
    if (town) stopLines(b.track, j, radius, paint);
  }
  solid(b.scene, b.parent, "RoadSurface", "Road", surfaces.collision());
  if (!decks.empty()) solid(b.scene, b.parent, "BridgeDeck", "Road", decks.collision());
  if (!rails.empty()) solid(b.scene, b.parent, "GuardRails", "Sidewall", rails.collision());
}

// Dead ends get a barrier board across the road.
void buildDeadEnds(TrackBuild& b) {
  for (const Road& road : b.track.roads) {
    for (bool end : {false, true}) {
      const RoadPoint& p = end ? road.points.back() : road.points.front();
      if (nearJunction(b.junctions, p.position, road.width)) continue;
      const tr::Vec3 out = end ? p.forward : -p.forward;
      const tr::Vec3 at = p.position + out * 3.f + tr::Vec3(0.f, 0.9f, 0.f);
      b.palette.layer("Barriers", kBarrier, "checker", true, 0.f, 0, {3.f, 1.f})
          .box(at, {road.width / 2.f + 1.f, 0.5f, 0.15f}, out);
      b.palette.layer("Metal", {0.36f, 0.38f, 0.4f, 1.f})
          .box(at - tr::Vec3(0.f, 0.5f, 0.f), {road.width / 2.f + 0.8f, 0.45f, 0.06f}, out);
      wall(b.scene, b.parent, "RoadEnd", at + out * 0.5f, {road.width + 4.f, 4.f, 1.f}, yawOf(out));
    }
  }
}

void buildSurroundings(TrackBuild& b) {
  MeshBuilder solids, viewBlockers;
  const SceneryContext context{b.track, b.terrain, b.roads, b.palette, solids, viewBlockers};
  buildCityBlocks(context);
  placeScenery(context);
  if (!solids.empty()) solid(b.scene, b.parent, "Buildings", "Untagged", solids.collision());
  if (viewBlockers.empty()) return;
  // On the ground's own object, with a layer of its own: nothing in the world changes but what
  // the camera's view meets.
  tr::GameObject* ground = b.parent.findChild("Ground");
  if (!ground) ground = &b.scene.createObject("ViewBlockers", &b.parent);
  ground->addComponent<tr::Collider>({.shape = tr::TriangleMeshShape{viewBlockers.collision()},
                                      .layer = tr::PhysicsLayers::kCameraBlock});
}

void failureZone(TrackBuild& b, tr::Vec3 centre, tr::Vec3 size, float yaw, FailCause cause) {
  zone(b.scene, b.parent, centre, size, yaw, cause);
  ++b.stats.failureZones;
}

// Water, and a run ends in it.
void buildWater(TrackBuild& b) {
  for (const WaterDef& w : b.track.def.water) {
    if (w.area.size() != 4) continue;
    const tr::Vec3 a{w.area[0], w.level, w.area[1]}, c{w.area[2], w.level, w.area[3]};
    b.palette.layer("Water", kWater, "water", false, 0.f, 8)
        .quad({a.x, a.y, a.z}, {a.x, a.y, c.z}, {c.x, a.y, c.z}, {c.x, a.y, a.z});
    failureZone(b, {(a.x + c.x) / 2.f, w.level - 6.f, (a.z + c.z) / 2.f},
                {c.x - a.x, 10.f, c.z - a.z}, 0.f, FailCause::Water);
  }
}

// A fall under a bridge, where it stands high enough above the ground to be one.
void bridgeFall(TrackBuild& b, const Road& road, const RoadPoint& p) {
  const float ground = b.terrain.natural(p.position.x, p.position.z);
  const float top = p.position.y - 4.f;
  if (top - ground > 3.f) {
    failureZone(
        b, {p.position.x, (top + ground - 8.f) / 2.f, p.position.z},
        {road.width + 60.f, top - ground + 8.f, 22.f}, yawOf(p.forward),
        overWater(b.track, p.position.x, p.position.z) ? FailCause::Water : FailCause::OffRoad);
  }
}

// Falls down the drops on either side of a road.
void roadsideFalls(TrackBuild& b, const Road& road, const RoadPoint& p) {
  for (float side : {-1.f, 1.f}) {
    const float out = road.width / 2.f + b.terrain.cell() + 2.f + 18.f;
    const tr::Vec3 c = p.position + Road::right(p.forward) * (side * out);
    if (b.terrain.height(c.x, c.z) > p.position.y - 8.f) continue;  // no drop here
    // Keep clear of any other road (or this one's other leg) the zone could reach.
    const auto other = b.roads.nearest(c.x, c.z, 40.f);
    if (other.road &&
        (other.road != &road || std::fabs(other.point->distance - p.distance) > 40.f)) {
      continue;
    }
    failureZone(b, {c.x, p.position.y - 40.f, c.z}, {30.f, 62.f, 22.f}, yawOf(p.forward),
                overWater(b.track, c.x, c.z) ? FailCause::Water : FailCause::OffRoad);
  }
}

// Falls: under every bridge, down every drop beside a road, and below the whole world.
void buildFalls(TrackBuild& b) {
  for (const Road& road : b.track.roads) {
    for (std::size_t i = 0; i < road.points.size(); i += 10) {
      const RoadPoint& p = road.points[i];
      if (p.bridge) {
        bridgeFall(b, road, p);
      } else {
        roadsideFalls(b, road, p);
      }
    }
  }
  const float span = b.terrain.half() * 2.f + 400.f;
  // Deep, so nothing that gets below the ground, however fast, passes through it unseen.
  failureZone(b, {0.f, b.terrain.lowest() - 515.f, 0.f}, {span, 1000.f, span}, 0.f,
              FailCause::OffRoad);
}

// The map's edge: walls all round, higher than anything on it.
void buildEdges(TrackBuild& b) {
  const float half = b.terrain.half() - 4.f;
  const float top = b.terrain.highest() + 40.f, bottom = b.terrain.lowest() - 20.f;
  const float h = top - bottom, mid = (top + bottom) / 2.f, len = half * 2.f + 20.f;
  wall(b.scene, b.parent, "Edge", {0.f, mid, half}, {len, h, 4.f});
  wall(b.scene, b.parent, "Edge", {0.f, mid, -half}, {len, h, 4.f});
  wall(b.scene, b.parent, "Edge", {half, mid, 0.f}, {4.f, h, len});
  wall(b.scene, b.parent, "Edge", {-half, mid, 0.f}, {4.f, h, len});
}
}  // namespace

TrackStats buildTrack(tr::Scene& scene, tr::GameObject& parent, const Track& track) {
  TrackStats stats;
  parent.addComponent<tr::SceneLighting>().lighting = trackLighting(track);
  const Terrain terrain(track.def.terrain, track.roads);
  const RoadIndex roads(track.roads);
  const std::vector<tr::Vec3> junctions = junctionPoints(track);
  Palette palette;
  TrackBuild b{scene, parent, track, terrain, roads, junctions, palette, stats};
  buildGround(b);
  buildRoads(b);
  buildDeadEnds(b);
  buildSurroundings(b);
  buildWater(b);
  buildFalls(b);
  buildEdges(b);
  stats.triangles = palette.triangles();
  palette.build(scene, parent);
  return stats;
}

}  // namespace content
