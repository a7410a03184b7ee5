// SPDX-License-Identifier: MIT
#include "platform/render/cell_occlusion.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"

namespace tr::render {

namespace {
// A camera moved further than this, or turned further than this (cosine), between two frames
// jumped.
constexpr float kJump = 8.f;
constexpr float kTurn = 0.97f;  // about 14 degrees
constexpr float kMargin = 1.f;  // the boxes' growth, metres: never tighter than what they hold
}  // namespace

bool CellOcclusion::init(std::string* error) {
  program_ = compileProgram(shaders::kBoxVertex, shaders::kShadowFragment, error, "");
  if (!program_) return false;
  boxLoc_ = gl::GetUniformLocation(program_, "uBox");
  viewProjLoc_ = gl::GetUniformLocation(program_, "uViewProj");
  std::vector<Vertex> corners;
  for (int i = 0; i < 8; ++i) {
    corners.push_back({Vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1), Vec3(0.f), Vec2(0.f)});
  }
  // Two triangles a face.
  const std::vector<std::uint32_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  box_ = upload(corners, faces);
  return true;
}

void CellOcclusion::release() {
  if (!queries_.empty()) {
    gl::DeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
  }
  queries_.clear();
  if (program_) gl::DeleteProgram(program_);
  program_ = 0;
  render::release(box_);
}

void CellOcclusion::begin(std::uint64_t cellsGeneration, std::size_t cellCount, Vec3 eye,
                          Vec3 ahead) {
  const bool jumped = glm::distance(eye, lastEye_) > kJump || glm::dot(ahead, lastAhead_) < kTurn;
  lastEye_ = eye;
  lastAhead_ = ahead;
  if (cellsGeneration != generation_ || cellCount != hidden_.size()) {
    if (!queries_.empty()) {
      gl::DeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
    }
    queries_.assign(cellCount, 0);
    if (cellCount) gl::GenQueries(static_cast<GLsizei>(cellCount), queries_.data());
    asked_.assign(cellCount, 0);
    hidden_.assign(cellCount, 0);
    generation_ = cellsGeneration;
    return;
  }
  for (std::size_t c = 0; c < hidden_.size(); ++c) {
    hidden_[c] = 0;
    if (!asked_[c]) continue;
    asked_[c] = 0;
    if (jumped) continue;
    // The last frame was swapped, so its answers are in (a swap that does not wait for the
    // drawing, offscreen, waits here instead).
    GLuint samples = 1;
    gl::GetQueryObjectuiv(queries_[c], GL_QUERY_RESULT, &samples);
    hidden_[c] = samples == 0;
  }
}

void CellOcclusion::test(const std::vector<CellBounds>& cells, const glm::mat4& viewProj,
                         const Frustum& view, Vec3 eye, float fogEnd) {
  if (cells.size() != queries_.size()) return;
  bool started = false;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const Vec3 lo = cells[c].lo - kMargin, hi = cells[c].hi + kMargin;
    const float nearest = glm::distance(eye, glm::clamp(eye, lo, hi));
    if (nearest < kFrom || nearest > fogEnd) continue;
    if (!view.sees((lo + hi) * 0.5f, glm::distance(lo, hi) * 0.5f)) continue;
    if (!started) {
      gl::UseProgram(program_);
      gl::UniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(viewProj));
      gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      gl::DepthMask(GL_FALSE);
      // Only the faces toward the eye, which is outside every box tested: the faces' corners
      // turn clockwise seen from outside, and the mirrored view turns them back.
      gl::Enable(GL_CULL_FACE);
      gl::CullFace(GL_BACK);
      gl::FrontFace(GL_CCW);
      gl::BindVertexArray(box_.vao);
      started = true;
    }
    const glm::mat4 box = glm::mat4(hi.x - lo.x, 0.f, 0.f, 0.f, 0.f, hi.y - lo.y, 0.f, 0.f, 0.f,
                                    0.f, hi.z - lo.z, 0.f, lo.x, lo.y, lo.z, 1.f);
    gl::UniformMatrix4fv(boxLoc_, 1, GL_FALSE, glm::value_ptr(box));
    gl::BeginQuery(GL_SAMPLES_PASSED, queries_[c]);
    gl::DrawElements(GL_TRIANGLES, box_.count, GL_UNSIGNED_INT, nullptr);
    gl::EndQuery(GL_SAMPLES_PASSED);
    asked_[c] = 1;
  }
  if (started) {
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::FrontFace(GL_CW);
    gl::Disable(GL_CULL_FACE);
  }
}

}  // namespace tr::render
