// SPDX-License-Identifier: MIT
#pragma once
// Far cells of the static scene hidden behind nearer things (a city's blocks, a hill): after the
// opaque pass the bounding box of every far cell in view is drawn, without colour or depth,
// inside a sample query of its own, and a cell none of whose box showed is left out of the next
// frame. Software GL otherwise sets up every triangle of the streets behind the buildings to
// find that the depth test hides them all. Near cells are always drawn: they hide the rest, and
// a cell coming into sight from behind one is far enough that a frame's wait cannot be seen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/frustum.h"
#include "platform/render/gl.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/static_batches.h"

namespace tr::render {

class CellOcclusion {
 public:
  // Cells nearer than this (to their box) are never tested.
  static constexpr float kFrom = 100.f;

  bool init(std::string* error);
  void release();
  // Takes the last frame's answers. They are all forgotten when the cells were rebuilt or the
  // camera jumped (a reset, a cut), when what was hidden then says nothing about now.
  void begin(std::uint64_t cellsGeneration, std::size_t cellCount, Vec3 eye, Vec3 ahead);
  bool hidden(int cell) const {
    return cell >= 0 && static_cast<std::size_t>(cell) < hidden_.size() &&
           hidden_[static_cast<std::size_t>(cell)];
  }
  // Asks about the far cells in view (before `fogEnd`) against the depth drawn so far. Leaves
  // its own program bound, the colour and depth writes on and face culling off.
  void test(const std::vector<CellBounds>& cells, const glm::mat4& viewProj, const Frustum& view,
            Vec3 eye, float fogEnd);

 private:
  GLuint program_ = 0;
  GLint boxLoc_ = -1, viewProjLoc_ = -1;
  GpuMesh box_;
  std::vector<GLuint> queries_;
  std::vector<unsigned char> asked_, hidden_;
  std::uint64_t generation_ = 0;
  Vec3 lastEye_{0.f}, lastAhead_{0.f};
};

}  // namespace tr::render
