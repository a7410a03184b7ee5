// SPDX-License-Identifier: MIT
#include "content/road/road_meshes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {

namespace {
// Builds the triangles of roads, their paint, rails and bridges, plus simple solids for other
// things. MeshBuilder gathers vertices and indices, and the road functions walk a Road's points in
// order and append to the builders they are given, so several roads can share one mesh. Palette
// keeps one builder per named layer; once the layers are filled, its build turns the non-empty
// ones into renderers in the scene. The same builder can instead be read out through collision,
// which keeps just the shape.
constexpr float kPi = 3.14159265f;
constexpr tr::Vec3 kUp{0.f, 1.f, 0.f};

// Level distance from p to the nearest junction. Height is ignored, and with no junctions the
// result is 1e9, so roadPaint then clears nothing.
float along(const std::vector<tr::Vec3>& junctions, tr::Vec3 p) {
  float best = 1e9f;
  for (const tr::Vec3& j : junctions) {
    best = std::min(best, glm::length(tr::Vec2(p.x - j.x, p.z - j.z)));
  }
  return best;
}

// A flat strip of `width` along points, lifted `lift` above them, dashed when dash > 0.
void strip(MeshBuilder& b, const std::vector<tr::Vec3>& path, const std::vector<tr::Vec3>& forwards,
           float width, float dash, float gap, float& phase) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const float length = glm::distance(path[i], path[i + 1]);
    // piece divides by length, so two points in the same place have to be skipped.
    if (length < 1e-4f) continue;
    auto piece = [&](float from, float to) {
      const tr::Vec3 a = glm::mix(path[i], path[i + 1], from / length);
      const tr::Vec3 c = glm::mix(path[i], path[i + 1], to / length);
      const tr::Vec3 sa = Road::right(forwards[i]) * (width / 2.f);
      const tr::Vec3 sc = Road::right(forwards[i + 1]) * (width / 2.f);
      const auto base = b.vertex(a - sa, kUp);
      b.vertex(a + sa, kUp);
      b.vertex(c - sc, kUp);
      b.vertex(c + sc, kUp);
      // The vertices go left, right at one end, then left, right at the other. This order winds
      // both triangles to face up, matching the fixed normal.
      b.tri(base, base + 2, base + 1);
      b.tri(base + 1, base + 2, base + 3);
    };
    if (dash <= 0.f) {
      piece(0.f, length);
      continue;
    }
    // The same phase goes to each step of the path, because a 3 m dash with a 6 m gap spans
    // several steps of about 2 m and must not start afresh at each point.
    tr::meshes::forEachDash(length, dash, gap, phase, piece);
  }
}
}  // namespace

// The four arrays grow together, so the returned index is good for each of them. Adding to one
// alone would shift the attributes of later vertices.
std::uint32_t MeshBuilder::vertex(tr::Vec3 p, tr::Vec3 n, tr::Vec2 uv, float open) {
  mesh_.positions.push_back(p);
  mesh_.normals.push_back(n);
  mesh_.uvs.push_back(uv);
  mesh_.occlusion.push_back(open);
  return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners go round the face, anticlockwise seen from its front, since the normal is the cross
// product of a-b and a-d. The texture starts at a, with u growing towards b and v towards d. The
// corner c has no say in the normal, so the four should lie in one plane.
void MeshBuilder::quad(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c, tr::Vec3 d, tr::Vec2 uvMax) {
  tr::Vec3 n = glm::cross(b - a, d - a);
  n = glm::length(n) > 1e-8f ? glm::normalize(n) : kUp;
  const auto ia = vertex(a, n, {0.f, 0.f});
  const auto ib = vertex(b, n, {uvMax.x, 0.f});
  const auto ic = vertex(c, n, {uvMax.x, uvMax.y});
  const auto id = vertex(d, n, {0.f, uvMax.y});
  tri(ia, ib, ic);
  tri(ia, ic, id);
}

void MeshBuilder::box(tr::Vec3 centre, tr::Vec3 half, tr::Vec3 forward, float uvMetres) {
  groundedBox(centre, half, forward, uvMetres, 0.f, 1.f);
}

void MeshBuilder::groundedBox(tr::Vec3 centre, tr::Vec3 half, tr::Vec3 forward, float uvMetres,
                              float footHeight, float footOpen, bool top) {
  forward.y = 0.f;
  // A forward that pointed straight up or down has no level part left, so the box then faces +Z.
  forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : tr::Vec3(0.f, 0.f, 1.f);
  const tr::Vec3 r = Road::right(forward) * half.x, u = kUp * half.y, f = forward * half.z;
  auto c = [&](float x, float y, float z) { return centre + r * x + u * y + f * z; };
  auto uv = [&](float a, float b) {
    // The arguments are half sizes, hence the doubling: a half size of 3 at 2 metres per repeat
    // gives 3 repeats. Zero uvMetres stretches the texture once over the face.
    return uvMetres > 0.f ? tr::Vec2(2.f * a / uvMetres, 2.f * b / uvMetres) : tr::Vec2(1.f);
  };
  // A wall from its foot a-b up to c-d, in two bands when its foot is shaded: the texture runs
  // on across the cut, the occlusion from the foot's up to open.
  const float cut = half.y > 0.f ? std::clamp(footHeight / (2.f * half.y), 0.f, 1.f) : 0.f;
  auto wall = [&](tr::Vec3 a, tr::Vec3 b, tr::Vec3 cc, tr::Vec3 d, tr::Vec2 uvMax) {
    // With half.y 2 and footHeight 1 the wall is 4 m high and cut is 0.25, so the middle vertices
    // sit a quarter of the way up, with v at a quarter of uvMax.y.
    if (cut <= 0.f) {
      quad(a, b, cc, d, uvMax);
      return;
    }
    tr::Vec3 n = glm::cross(b - a, d - a);
    n = glm::length(n) > 1e-8f ? glm::normalize(n) : kUp;
    const tr::Vec3 mb = glm::mix(b, cc, cut), ma = glm::mix(a, d, cut);
    const float vm = uvMax.y * cut;
    const auto ia = vertex(a, n, {0.f, 0.f}, footOpen), ib = vertex(b, n, {uvMax.x, 0.f}, footOpen);
    const auto imb = vertex(mb, n, {uvMax.x, vm}), ima = vertex(ma, n, {0.f, vm});
    const auto ic = vertex(cc, n, uvMax), id = vertex(d, n, {0.f, uvMax.y});
    tri(ia, ib, imb);
    tri(ia, imb, ima);
    tri(ima, imb, ic);
    tri(ima, ic, id);
  };
  // The same faces and windings as the engine's box, in the box's own axes.
  wall(c(1, -1, -1), c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1), uv(half.x, half.y));  // back
  wall(c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1), uv(half.x, half.y));      // front
  wall(c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1), uv(half.z, half.y));  // left
  wall(c(1, -1, 1), c(1, -1, -1), c(1, 1, -1), c(1, 1, 1), uv(half.z, half.y));      // right
  // The first edge of this face runs along forward, so half.z sets u here, while on the bottom
  // half.x does.
  if (top) quad(c(-1, 1, -1), c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1), uv(half.z, half.x));
  quad(c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1), uv(half.x, half.z));  // bottom
}

// A topRadius of zero or less makes a cone. The sides are flat facets with vertices of their own,
// and the base is left without a cap.
void MeshBuilder::cylinder(tr::Vec3 base, float radius, float topRadius, float height, int sides) {
  sides = std::max(3, sides);
  const tr::Vec3 top = base + kUp * height;
  for (int k = 0; k < sides; ++k) {
    const float a0 = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
    const float a1 = 2.f * kPi * static_cast<float>(k + 1) / static_cast<float>(sides);
    const tr::Vec3 d0{std::sin(a0), 0.f, std::cos(a0)}, d1{std::sin(a1), 0.f, std::cos(a1)};
    if (topRadius > 0.f) {
      quad(base + d0 * radius, base + d1 * radius, top + d1 * topRadius, top + d0 * topRadius);
      const auto t0 = vertex(top, kUp), t1 = vertex(top + d0 * topRadius, kUp),
                 t2 = vertex(top + d1 * topRadius, kUp);
      tri(t0, t1, t2);
    } else {
      const tr::Vec3 n = glm::normalize((d0 + d1) * height + kUp * radius);
      const auto a = vertex(base + d0 * radius, n), b = vertex(base + d1 * radius, n),
                 c = vertex(top, n);
      tri(a, b, c);
    }
  }
}

// An ellipsoid with rings running from the top pole to the bottom one. Each ring repeats its first
// position at the end, so a row holds sides + 1 vertices. With 4 rings and 6 sides that is 5 rows
// of 7, or 35 vertices, and 36 triangles once the flat ones at the poles are dropped.
void MeshBuilder::blob(tr::Vec3 centre, tr::Vec3 scale, int rings, int sides) {
  rings = std::max(2, rings);
  sides = std::max(3, sides);
  const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= sides; ++s) {
      const float theta = 2.f * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const tr::Vec3 n{std::sin(phi) * std::sin(theta), std::cos(phi),
                       std::sin(phi) * std::cos(theta)};
      vertex(centre + n * scale, n);
    }
  }
  const auto row = static_cast<std::uint32_t>(sides + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      const std::uint32_t a =
          first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      // The rings at the poles are points: one of each quad's two triangles there has no area.
      if (r > 0) tri(a, a + row, a + 1);
      if (r < rings - 1) tri(a + 1, a + row, a + row + 1);
    }
  }
}

// A roof without an underside: base is the centre of the eaves, and the ridge runs along forward,
// rise metres above it. The direction is flattened and normalised with no fallback, so it must not
// be vertical.
void MeshBuilder::gable(tr::Vec3 base, float width, float depth, float rise, tr::Vec3 forward) {
  forward.y = 0.f;
  forward = glm::normalize(forward);
  const tr::Vec3 r = Road::right(forward) * (width / 2.f), f = forward * (depth / 2.f);
  const tr::Vec3 ridgeA = base - f + kUp * rise, ridgeB = base + f + kUp * rise;
  quad(base + f + r, base - f + r, ridgeA, ridgeB);  // right slope
  quad(base - f - r, base + f - r, ridgeB, ridgeA);  // left slope
  auto gableEnd = [&](tr::Vec3 a, tr::Vec3 b, tr::Vec3 top) {
    tr::Vec3 n = glm::normalize(glm::cross(b - a, top - a));
    const auto ia = vertex(a, n), ib = vertex(b, n), it = vertex(top, n);
    tri(ia, ib, it);
  };
  gableEnd(base + f - r, base + f + r, ridgeB);
  gableEnd(base - f + r, base - f - r, ridgeA);
}

// Hands out a copy, so adding to the builder afterwards doesn't change a mesh already made. The
// bounds are worked out anew at each call.
std::shared_ptr<const tr::Mesh> MeshBuilder::mesh() {
  mesh_.computeBounds();
  return std::make_shared<const tr::Mesh>(mesh_);
}

std::shared_ptr<const tr::MeshData> MeshBuilder::collision() const {
  auto data = std::make_shared<tr::MeshData>();
  data->vertices = mesh_.positions;
  data->indices = mesh_.indices;
  return data;
}

namespace {
// 0 … 1, the same for the same place on every build.
float placeHash(float x, float z) {
  const float h = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
  // Subtracting the floor brings negative values into range too: -0.3 becomes 0.7.
  return h - std::floor(h);
}
}  // namespace

AsphaltStretch asphaltStretch(tr::Vec3 at) {
  // Snapped to half a metre, so a stretch picks the same tile on every build.
  const float x = std::round(at.x * 2.f) * 0.5f, z = std::round(at.z * 2.f) * 0.5f;
  const float pick = placeHash(x, z);
  // Plain most of the way; a repair or cracks every so often.
  const int tile = pick < 0.36f ? 0 : pick < 0.72f ? 1 : pick < 0.86f ? 2 : 3;
  // Swapping and shifting the coordinates gives a second hash, so that mirroring isn't tied to the
  // choice of tile.
  return {tile, placeHash(z + 0.37f, x - 1.7f) < 0.5f};
}

// Fills three builders in one walk. A stretch bridged at both ends goes to decks and any other to
// top, so these two never overlap, while verges gets the full cross-section of both kinds, with
// texture and occlusion. Without openAt the sky counts as fully open.
void roadSurface(const Road& road, MeshBuilder& top, MeshBuilder& decks, MeshBuilder& verges,
                 const std::function<float(tr::Vec3)>& openAt) {
  const float half = road.width / 2.f;
  auto open = [&](tr::Vec3 p) { return openAt ? openAt(p) : 1.f; };
  // A rail's beam and posts hide the sky from the verge under it and the road's edge beside it.
  constexpr float kUnderRail = 0.72f, kBesideRail = 0.82f;
  // The drawn cross-section at a point, far left, left edge, right edge and far right, at `v`
  // in the texture, mirrored across or not.
  // How open each point's four corners are (far left, left edge, right edge, far right),
  // worked out once: the stretches either side of a point share them.
  struct Corners {
    tr::Vec3 at[4];
    float open[4];
  };
  std::vector<Corners> corners(road.points.size());
  for (std::size_t i = 0; i < road.points.size(); ++i) {
    const RoadPoint& p = road.points[i];
    const tr::Vec3 side = Road::right(p.forward) * half;
    const tr::Vec3 out = Road::right(p.forward) * (half + 1.4f) - kUp * 0.8f;
    const float left = p.railLeft ? 1.f : 0.f, right = p.railRight ? 1.f : 0.f;
    auto railed = [](float rail, float shade) { return 1.f - rail * (1.f - shade); };
    Corners& c = corners[i];
    c.at[0] = p.position - out;
    c.at[1] = p.position - side;
    c.at[2] = p.position + side;
    c.at[3] = p.position + out;
    // railed gives 1 without a rail and the shade with one. These factors multiply what openAt
    // says, so a verge corner that is half open comes to 0.5 * 0.72 = 0.36 under a rail.
    const float rails[4] = {railed(left, kUnderRail), railed(left, kBesideRail),
                            railed(right, kBesideRail), railed(right, kUnderRail)};
    for (int k = 0; k < 4; ++k) c.open[k] = open(c.at[k]) * rails[k];
  }
  // The drawn cross-section at a point, at `v` in the texture, mirrored across or not.
  auto section = [&](std::size_t i, float v, bool mirrored) {
    // The road's own width is 0 to 1 across the texture, and the verges reach 0.15 beyond it on
    // either side. Mirroring flips u alone; the corners stay where they are.
    constexpr float kAcross[4] = {-0.15f, 0.f, 1.f, 1.15f};
    const Corners& c = corners[i];
    std::uint32_t first = 0;
    for (int k = 0; k < 4; ++k) {
      const float u = mirrored ? 1.f - kAcross[k] : kAcross[k];
      const auto index = verges.vertex(c.at[k], kUp, {u, v}, c.open[k]);
      if (k == 0) first = index;
    }
    return first;
  };
  constexpr float kTile = 1.f / static_cast<float>(tr::kAsphaltTiles);
  std::uint32_t prevT = 0;
  for (std::size_t i = 0; i < road.points.size(); ++i) {
    const RoadPoint& p = road.points[i];
    const tr::Vec3 side = Road::right(p.forward) * half;
    const float v = p.distance * 0.1f;
    // Added at bridge points as well, though their stretches go to decks, so that prevT is right
    // for the first stretch after a bridge.
    const auto t = top.vertex(p.position - side, kUp, {0.f, v});
    top.vertex(p.position + side, kUp, {1.f, v});
    if (i > 0 && p.bridge && road.points[i - 1].bridge) {
      const RoadPoint& q = road.points[i - 1];
      const tr::Vec3 back = Road::right(q.forward) * half;
      const auto d0 = decks.vertex(q.position - back, kUp, {0.f, v});
      decks.vertex(q.position + back, kUp, {1.f, v});
      decks.vertex(p.position - side, kUp, {0.f, v});
      decks.vertex(p.position + side, kUp, {1.f, v});
      decks.tri(d0, d0 + 2, d0 + 1);
      decks.tri(d0 + 1, d0 + 2, d0 + 3);
    } else if (i > 0) {
      top.tri(prevT, t, prevT + 1);
      top.tri(prevT + 1, t, t + 1);
    }
    if (i > 0) {
      // Each stretch between two points its own tile of the asphalt, end to end.
      const RoadPoint& q = road.points[i - 1];
      const AsphaltStretch s = asphaltStretch((q.position + p.position) * 0.5f);
      const float from = static_cast<float>(s.tile) * kTile;
      // Neighbouring stretches may use different tiles or mirroring, so each adds its own two
      // sections instead of sharing vertices. They still meet without gaps because both take their
      // positions from the same corners.
      const auto a = section(i - 1, from, s.mirrored), b = section(i, from + kTile, s.mirrored);
      // Three bands across: the left verge, the asphalt and the right verge.
      for (std::uint32_t k = 0; k < 3; ++k) {
        verges.tri(a + k, b + k, a + k + 1);
        verges.tri(a + k + 1, b + k, b + k + 1);
      }
    }
    prevT = t;
  }
}

void roadPaint(const Road& road, const std::vector<tr::Vec3>& junctions, float clear,
               MeshBuilder& paint) {
  const float half = road.width / 2.f;
  struct Line {
    float offset;
    float width;
    float dash;
    float gap;
  };
  // Edge lines are solid and centred 0.45 m in from the edge. On a 9 m road that is 4.05 m from
  // the middle, so the paint covers 3.95 to 4.15 m.
  std::vector<Line> lines = {{-(half - 0.45f), 0.2f, 0.f, 0.f}, {half - 0.45f, 0.2f, 0.f, 0.f}};
  if (road.centreLine) lines.push_back({0.f, 0.18f, 3.f, 6.f});
  for (const Line& line : lines) {
    float phase = 0.f;
    std::vector<tr::Vec3> run, forwards;
    // Ends a run where a junction interrupts it, so that the strip isn't drawn straight across the
    // gap. A single point has no length and draws nothing. The phase belongs to the whole line,
    // not to the run.
    auto flush = [&] {
      if (run.size() >= 2) strip(paint, run, forwards, line.width, line.dash, line.gap, phase);
      run.clear();
      forwards.clear();
    };
    for (const RoadPoint& p : road.points) {
      // The small lift keeps the paint from flickering against the asphalt in the same plane.
      const tr::Vec3 at = p.position + Road::right(p.forward) * line.offset + kUp * 0.025f;
      // Tested at the line's own offset, so an edge line can break at a different point from the
      // centre line.
      if (along(junctions, at) < clear) {
        flush();
        continue;
      }
      run.push_back(at);
      forwards.push_back(p.forward);
    }
    // The last run has no junction after it to end it.
    flush();
  }
}

void guardRails(const Road& road, MeshBuilder& looks, MeshBuilder& wall) {
  const float offset = road.width / 2.f + 0.5f;
  for (int sideSign : {-1, 1}) {
    // Starting at the full spacing puts a post at the first railed stretch, and the reset below
    // does so after each break. Posts stand at points, so the spacing is rounded up to whole
    // steps: steps of 2 m give 4 m, steps of 1.95 m give 5.85 m.
    float sincePost = 4.f;
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
      const RoadPoint& a = road.points[i];
      const RoadPoint& b = road.points[i + 1];
      const bool on = sideSign < 0 ? (a.railLeft && b.railLeft) : (a.railRight && b.railRight);
      if (!on) {
        sincePost = 4.f;
        continue;
      }
      const float s = static_cast<float>(sideSign);
      const tr::Vec3 pa = a.position + Road::right(a.forward) * (offset * s);
      const tr::Vec3 pb = b.position + Road::right(b.forward) * (offset * s);
      // The beam, facing the road and facing away.
      for (float y : {0.5f, 0.82f}) {
        const tr::Vec3 lo{0.f, y, 0.f}, hi{0.f, y + 0.22f, 0.f};
        if (sideSign > 0) {
          looks.quad(pa + lo, pb + lo, pb + hi, pa + hi);
          looks.quad(pb + lo, pa + lo, pa + hi, pb + hi);
        } else {
          looks.quad(pb + lo, pa + lo, pa + hi, pb + hi);
          looks.quad(pa + lo, pb + lo, pb + hi, pa + hi);
        }
      }
      sincePost += glm::distance(a.position, b.position);
      if (sincePost >= 4.f) {
        // The post reaches from 0.05 m below the road's level to 1.05 m above it, just over the
        // upper beam's top at 1.04 m.
        looks.box(pa + tr::Vec3(0.f, 0.5f, 0.f), {0.08f, 0.55f, 0.08f}, a.forward);
        sincePost = 0.f;
      }
      // The wall is one plain quad a stretch, from 0.4 m below the road to 1.3 m above, so it is
      // taller than the rail that is seen and has no gap between the beams.
      const tr::Vec3 foot{0.f, -0.4f, 0.f}, head{0.f, 1.3f, 0.f};
      wall.quad(pa + foot, pb + foot, pb + head, pa + head);
    }
  }
}

void bridgeDecks(const Road& road, const std::function<float(float, float)>& ground,
                 MeshBuilder& deck) {
  const float half = road.width / 2.f + 0.8f;
  float sincePier = 0.f;
  for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
    const RoadPoint& a = road.points[i];
    const RoadPoint& b = road.points[i + 1];
    if (!a.bridge || !b.bridge) {
      // Half a spacing is credited before a bridge begins, so its first pier comes sooner than the
      // later ones. With 2 m steps the ninth stretch reaches 36, which puts a pier 16 m past the
      // start of the bridge and the next at 52 m.
      sincePier = 18.f;
      continue;
    }
    const tr::Vec3 ra = Road::right(a.forward) * half, rb = Road::right(b.forward) * half;
    const tr::Vec3 down{0.f, -1.4f, 0.f}, kerb{0.f, 0.35f, 0.f};
    // Sides, from a raised kerb at the road's edge to the deck's soffit, and the soffit.
    deck.quad(b.position + rb + down, a.position + ra + down, a.position + ra + kerb,
              b.position + rb + kerb);
    deck.quad(a.position - ra + down, b.position - rb + down, b.position - rb + kerb,
              a.position - ra + kerb);
    deck.quad(a.position + ra + down, b.position + rb + down, b.position - rb + down,
              a.position - ra + down);
    // The kerbs' tops.
    const tr::Vec3 ka = Road::right(a.forward) * (half - 0.8f),
                   kb = Road::right(b.forward) * (half - 0.8f);
    deck.quad(a.position + ka + kerb, b.position + kb + kerb, b.position + rb + kerb,
              a.position + ra + kerb);
    deck.quad(a.position - ka + kerb, a.position - ra + kerb, b.position - rb + kerb,
              b.position - kb + kerb);
    deck.quad(a.position + ka, b.position + kb, b.position + kb + kerb, a.position + ka + kerb);
    deck.quad(b.position - kb, a.position - ka, a.position - ka + kerb, b.position - kb + kerb);
    sincePier += glm::distance(a.position, b.position);
    if (sincePier >= 36.f) {
      sincePier = 0.f;
      const float top = a.position.y - 1.4f;
      // The foot goes 2 m into the ground. With the road at 10 and the ground at 3, top is 8.6 and
      // foot 1, a pier 7.6 m tall. Where the road is 0.4 m or less above the ground, the test
      // below leaves the pier out.
      const float foot = ground(a.position.x, a.position.z) - 2.f;
      if (top - foot > 1.f) {
        deck.box(tr::Vec3(a.position.x, (top + foot) / 2.f, a.position.z),
                 {half * 0.8f, (top - foot) / 2.f, 1.2f}, a.forward);
      }
    }
  }
}

}  // namespace content

namespace content {

// The first call for a name fixes its colour, texture and other settings. Later calls with that
// name return the same builder and ignore their other arguments.
MeshBuilder& Palette::layer(const std::string& name, tr::Vec4 colour, const std::string& texture,
                            bool castShadows, float emission, int renderQueue,
                            tr::Vec2 textureScale) {
  for (Layer& l : layers_) {
    if (l.name == name) return l.mesh;
  }
  layers_.push_back(
      {name, colour, texture, castShadows, emission, renderQueue, textureScale, {}, {}});
  return layers_.back().mesh;
}

MeshBuilder& Palette::layerOn(const std::string& host, const std::string& name, tr::Vec4 colour,
                              const std::string& texture, int renderQueue) {
  MeshBuilder& m = layer(name, colour, texture, false, 0.f, renderQueue);
  layers_.back().host = host;
  return m;
}

void Palette::build(tr::Scene& scene, tr::GameObject& parent) {
  std::map<std::string, tr::GameObject*> made;
  for (Layer& l : layers_) {
    if (l.mesh.empty()) continue;
    // Only layers built earlier in this loop can be found, so a host has to come before the layers
    // on it. If the host was empty and skipped, the layer gets an object of its own.
    auto host = made.find(l.host);
    tr::GameObject& o = host != made.end() ? *host->second : scene.createObject(l.name, &parent);
    // A hosted layer is entered under its own name with its host's object, so a layer placed on it
    // ends up on that object too.
    made.emplace(l.name, &o);
    auto& r = o.addComponent<tr::MeshRenderer>();
    r.mesh = l.mesh.mesh();
    r.material.color = l.colour;
    r.material.texture = l.texture;
    r.material.emission = l.emission;
    r.material.renderQueue = l.renderQueue;
    r.material.textureScale = l.textureScale;
    r.castShadows = l.castShadows;
    r.isStatic = true;
  }
}

// build leaves the layers in place, so the count is the same before and after it.
std::size_t Palette::triangles() const {
  std::size_t n = 0;
  for (const Layer& l : layers_) n += l.mesh.triangles();
  return n;
}

}  // namespace content
