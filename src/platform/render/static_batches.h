// SPDX-License-Identifier: MIT
#pragma once
// Static renderers merged into one buffer per material and 60 m cell, each triangle in the cell
// of its centre, so a far or unseen piece is culled, or lit without shadows, on its own.
#include <cstdint>
#include <vector>

#include "platform/render.h"
#include "platform/render/gpu_mesh.h"

namespace tr::render {

struct Batch {
  Material material;
  GpuMesh gpu;
  Vec3 centre{0.f};
  float radius = 0.f;
  bool castShadows = true;
  int cell = 0;  // index into StaticBatches::cells()
};

// The box round everything in one cell, of every material.
struct CellBounds {
  Vec3 lo{1e30f}, hi{-1e30f};
};

class StaticBatches {
 public:
  // Rebuilds the batches when the set of static renderers changed (by `signature`).
  void update(const std::vector<MeshRenderer*>& statics, std::uintptr_t signature);
  const std::vector<Batch>& all() const { return batches_; }
  const std::vector<CellBounds>& cells() const { return cells_; }
  // Counts the rebuilds: what was known about the cells by index holds while it stays.
  std::uint64_t generation() const { return generation_; }
  std::size_t size() const { return batches_.size(); }
  void releaseAll();

 private:
  void rebuild(const std::vector<MeshRenderer*>& statics);
  std::vector<Batch> batches_;
  std::vector<CellBounds> cells_;
  std::uintptr_t signature_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace tr::render
