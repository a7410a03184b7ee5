// SPDX-License-Identifier: MIT
#include "content/road/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {
// Turns a terrain definition and a set of roads into a square grid of heights, then answers height
// and sky questions from that grid. The Terrain constructor samples the natural ground at each
// grid point, asks a temporary RoadIndex for the nearest road, and pulls the ground towards that
// road's bed. Afterwards height() reads the stored grid and openness() samples height(), while
// natural() works from the definition alone. A RoadIndex keeps pointers into the roads it was
// given, so they must outlive it and stay where they are.
constexpr double kMostCellsASide = 4096.0;  // the loader allows far fewer

// Its slope is zero at 0 and at 1, so noise cells and road banks join their surroundings without a
// crease.
float smoothstep(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Mixes in unsigned arithmetic, where overflow wraps, and keeps 24 bits, which a float holds
// exactly; the result lies in -1 … 1.
float hash(int seed, int i, int j) {
  std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(i) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(j) * 0xC2B2AE3Du;
  h *= 0x27D4EB2Fu;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.f - 1.f;
}

float valueNoise(int seed, float x, float z, float scale) {
  const float fx = x / scale, fz = z / scale;
  // Floor, not a plain cast: a cast would round -0.3 up to 0 and leave the fractions below
  // negative west and south of the origin.
  const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fz));
  const float tx = smoothstep(fx - static_cast<float>(i)),
              tz = smoothstep(fz - static_cast<float>(j));
  const float a = hash(seed, i, j), b = hash(seed, i + 1, j);
  const float c = hash(seed, i, j + 1), d = hash(seed, i + 1, j + 1);
  return (a + (b - a) * tx) * (1.f - tz) + (c + (d - c) * tx) * tz;
}
}  // namespace

RoadIndex::RoadIndex(const std::vector<Road>& roads, bool includeBridges) {
  origin_ = -kWorldHalf;
  side_ = static_cast<int>(std::ceil(2.f * kWorldHalf / kBucket));
  buckets_.resize(static_cast<std::size_t>(side_ * side_));
  for (const Road& r : roads) {
    for (const RoadPoint& p : r.points) {
      if (p.bridge && !includeBridges) continue;
      const int bx = bucket(p.position.x), bz = bucket(p.position.z);
      buckets_[static_cast<std::size_t>(bz * side_ + bx)].push_back({&r, &p});
    }
  }
}

int RoadIndex::bucket(float v) const {
  // Positions beyond the world's edge land in the outermost buckets. Queries clamp the same way,
  // so such points are still found.
  return std::clamp(static_cast<int>((v - origin_) / kBucket), 0, side_ - 1);
}

RoadIndex::Nearest RoadIndex::nearest(float x, float z, float radius, const Road* except) const {
  Nearest best;
  // Starting at the radius makes one comparison do both jobs: a point counts only if strictly
  // nearer than the radius and than the best so far.
  best.distance = radius;
  const int x0 = bucket(x - radius), x1 = bucket(x + radius);
  const int z0 = bucket(z - radius), z1 = bucket(z + radius);
  for (int bz = z0; bz <= z1; ++bz) {
    for (int bx = x0; bx <= x1; ++bx) {
      for (const Entry& e : buckets_[static_cast<std::size_t>(bz * side_ + bx)]) {
        if (e.road == except) continue;
        const float dx = e.point->position.x - x, dz = e.point->position.z - z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < best.distance) best = {e.road, e.point, d};
      }
    }
  }
  if (!best.road) best.distance = 1e9f;
  return best;
}

Terrain::Terrain(const TerrainDef& def, const std::vector<Road>& roads) : def_(def) {
  cell_ = std::max(2.f, def.cell);
  // Sized in a wide type and bounded: the grid's side squared must not overflow.
  const double cells = std::ceil(static_cast<double>(def.size) / static_cast<double>(cell_));
  // Cells plus one gives points a side: size 1000 with 10 m cells makes 101 points and a half of
  // 500. A size that isn't finite falls back to one cell.
  n_ = static_cast<int>(std::clamp(std::isfinite(cells) ? cells : 1.0, 1.0, kMostCellsASide)) + 1;
  half_ = static_cast<float>(n_ - 1) * cell_ / 2.f;
  heights_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), def.base);
  const RoadIndex index(roads, false);
  float widest = 0.f;
  for (const Road& r : roads) widest = std::max(widest, r.width);
  // Flat a whole cell beyond the road's edge, so no grid triangle lifts through the asphalt.
  lowest_ = 1e9f;
  highest_ = -1e9f;
  for (int row = 0; row < n_; ++row) {
    for (int col = 0; col < n_; ++col) {
      const float x = -half_ + static_cast<float>(col) * cell_;
      const float z = -half_ + static_cast<float>(row) * cell_;
      float h = natural(x, z);
      // The nearest road's width is unknown before the search, so the widest sets the radius;
      // round a narrower road the blend has by then reached natural ground.
      const float reach = widest / 2.f + cell_ + 2.f + def.blend;
      const RoadIndex::Nearest n = index.nearest(x, z, reach);
      if (n.road) {
        const float flat = n.road->width / 2.f + cell_ + 2.f;
        const float bed = n.point->position.y - 0.3f;
        // With an 8 m road, 10 m cells and a blend of 20, ground is flat to 16 m, halfway to
        // natural at 26 m and natural from 36 m.
        h = n.distance <= flat
                ? bed
                : bed + (h - bed) * smoothstep((n.distance - flat) / std::max(1.f, def.blend));
      }
      heights_[static_cast<std::size_t>(row * n_ + col)] = h;
      lowest_ = std::min(lowest_, h);
      highest_ = std::max(highest_, h);
    }
  }
}

float Terrain::noise(float x, float z) const {
  if (def_.noise <= 0.f) return 0.f;
  // The weights sum to 1, so the unevenness stays within plus or minus def_.noise.
  return def_.noise * (0.65f * valueNoise(def_.seed, x, z, 90.f) +
                       0.35f * valueNoise(def_.seed + 7, x, z, 31.f));
}

float Terrain::natural(float x, float z) const {
  float h = def_.base + noise(x, z);
  for (const auto& hill : def_.hills) {
    if (hill.size() < 4 || hill[2] <= 0.f) continue;
    const float dx = x - hill[0], dz = z - hill[1];
    // At a distance of hill[2] about 37% of the height hill[3] is left; a negative height digs a
    // hollow.
    h += hill[3] * std::exp(-(dx * dx + dz * dz) / (hill[2] * hill[2]));
  }
  for (const auto& r : def_.ridges) {
    if (r.size() < 6 || r[4] <= 0.f) continue;
    const tr::Vec2 a{r[0], r[1]}, b{r[2], r[3]}, p{x, z};
    const tr::Vec2 ab = b - a;
    // Clamping rounds off the ridge's ends, and the small floor keeps a ridge of no length from
    // dividing by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.f, 1.f);
    const float d = glm::length(p - (a + ab * t));
    h += r[5] * std::exp(-(d * d) / (r[4] * r[4]));
  }
  return h;
}

float Terrain::openness(float x, float z, float y) const {
  // The horizon's rise in eight bearings, out to a few cells: the sine of its steepest angle
  // is the share of that bearing's sky the ground hides.
  constexpr int kBearings = 8;
  const float reach[] = {cell_ * 0.5f, cell_, cell_ * 2.f, cell_ * 4.f};
  float hidden = 0.f;
  for (int k = 0; k < kBearings; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / kBearings;
    const float dx = std::cos(a), dz = std::sin(a);
    float steepest = 0.f;
    for (float r : reach) {
      steepest = std::max(steepest, (height(x + dx * r, z + dz * r) - y) / r);
    }
    // Turns a slope into the sine of its angle: a slope of 1 hides about 0.71 of that bearing.
    hidden += steepest / std::sqrt(1.f + steepest * steepest);
  }
  return std::clamp(1.f - hidden / kBearings, 0.45f, 1.f);
}

float Terrain::height(float x, float z) const {
  const float fx = std::clamp((x + half_) / cell_, 0.f, static_cast<float>(n_ - 1) - 1e-4f);
  const float fz = std::clamp((z + half_) / cell_, 0.f, static_cast<float>(n_ - 1) - 1e-4f);
  const int c = static_cast<int>(fx), r = static_cast<int>(fz);
  const float tx = fx - static_cast<float>(c), tz = fz - static_cast<float>(r);
  auto at = [&](int rr, int cc) { return heights_[static_cast<std::size_t>(rr * n_ + cc)]; };
  // The same split of each cell as the drawn and collided grid: along its r,c+1 – r+1,c diagonal.
  const float h00 = at(r, c), h01 = at(r, c + 1), h10 = at(r + 1, c), h11 = at(r + 1, c + 1);
  // Each half is a plane through its three corners: h00 = 0, h01 = 4, h10 = 8 at tx 0.25, tz 0.5
  // gives 1 + 4 = 5.
  if (tx + tz <= 1.f) return h00 + (h01 - h00) * tx + (h10 - h00) * tz;
  return h11 + (h10 - h11) * (1.f - tx) + (h01 - h11) * (1.f - tz);
}

}  // namespace content
