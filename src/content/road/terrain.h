// SPDX-License-Identifier: MIT
#pragma once
// The ground of an environment: hills, ridges and seeded unevenness, cut and filled to meet
// its roads, on a square grid. Bridges do not shape the ground: valleys pass under them.
#include <vector>

#include "content/road/road_data.h"

namespace content {

// Centre-line points of every road in buckets, for "which road is nearest" questions.
class RoadIndex {
 public:
  explicit RoadIndex(const std::vector<Road>& roads, bool includeBridges = true);
  struct Nearest {
    const Road* road = nullptr;
    const RoadPoint* point = nullptr;
    float distance = 1e9f;  // horizontal, metres
  };
  // The nearest centre-line point within `radius` metres; no road when there is none.
  Nearest nearest(float x, float z, float radius, const Road* except = nullptr) const;

 private:
  static constexpr float kBucket = 32.f;
  struct Entry {
    const Road* road;
    const RoadPoint* point;
  };
  std::vector<std::vector<Entry>> buckets_;
  int side_ = 0;
  float origin_ = 0.f;
  int bucket(float v) const;
};

class Terrain {
 public:
  Terrain(const TerrainDef& def, const std::vector<Road>& roads);

  // The shaped ground at a point (bilinear between grid points; edge value outside).
  float height(float x, float z) const;
  // The ground before the roads were cut into it.
  float natural(float x, float z) const;
  // How much of the sky a point at height `y` over (x, z) sees past the shaped ground round it:
  // 1 on open or rounded ground, less at the foot of a slope, in a cut or a valley's floor.
  float openness(float x, float z, float y) const;
  float lowest() const { return lowest_; }
  float highest() const { return highest_; }

  int rows() const { return n_; }
  float cell() const { return cell_; }
  float half() const { return half_; }
  const std::vector<float>& heights() const { return heights_; }

 private:
  TerrainDef def_;
  int n_ = 2;
  float cell_ = 10.f;
  float half_ = 0.f;
  std::vector<float> heights_;
  float lowest_ = 0.f, highest_ = 0.f;
  float noise(float x, float z) const;
};

}  // namespace content
