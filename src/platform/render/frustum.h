// SPDX-License-Identifier: MIT
#pragma once
// The six planes of a view-projection, for culling spheres against it.
#include <array>
#include <glm/glm.hpp>

#include "platform/math.h"

namespace tr::render {

struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool sees(Vec3 c, float r) const {
    for (const auto& p : planes) {
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

}  // namespace tr::render
