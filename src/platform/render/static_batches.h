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
};

class StaticBatches {
 public:
  // Rebuilds the batches when the set of static renderers changed (by `signature`).
  void update(const std::vector<MeshRenderer*>& statics, std::uintptr_t signature);
  const std::vector<Batch>& all() const { return batches_; }
  std::size_t size() const { return batches_.size(); }
  void releaseAll();

 private:
  void rebuild(const std::vector<MeshRenderer*>& statics);
  std::vector<Batch> batches_;
  std::uintptr_t signature_ = 0;
};

}  // namespace tr::render
