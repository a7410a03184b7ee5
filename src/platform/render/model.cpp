// SPDX-License-Identifier: MIT
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/live_memo.h"
#include "platform/render.h"

namespace tr {

// The sphere is centred on the bounding box and reaches its corners: a 2 x 2 x 2 box gets radius
// 1.73. An empty mesh keeps the bounds it had.
void Mesh::computeBounds() {
  if (positions.empty()) return;
  Vec3 lo = positions[0], hi = positions[0];
  for (Vec3 p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  boundsCentre = (lo + hi) * 0.5f;
  boundsRadius = glm::length(hi - lo) * 0.5f;
}

void Material::setColor(const std::string& property, Vec4 c) {
  if (property == "_Color") color = c;
  colors[property] = c;
}

// "_Color" is read from the field, so a direct write to color shows here too. An unset property
// gives transparent black.
Vec4 Material::getColor(const std::string& property) const {
  if (property == "_Color") return color;
  auto it = colors.find(property);
  return it == colors.end() ? Vec4(0.f) : it->second;
}

Camera* Camera::main(Engine& engine) {
  // Asked several times a frame (the renderer, the effects facing it): the walk is done again
  // only once the live tree changed.
  thread_local LiveMemo<Camera*> kept;
  return kept.get(engine, [&engine] {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    engine.forEachActiveObject([&](GameObject& o) {
      auto* c = o.getComponent<Camera>();
      if (!c || !c->isActiveAndEnabled()) return;
      if (!any) any = c;
      if (!tagged && o.compareTag("MainCamera")) tagged = c;
    });
    return tagged ? tagged : any;
  });
}

glm::mat4 Camera::view() const {
  return viewFrom(transform().position(), transform().rotation());
}

glm::mat4 Camera::viewFrom(Vec3 eye, Quat rotation) {
  // The game looks down +Z with +X to the right; a right-handed view flips X so that stays so
  // on screen.
  const glm::mat4 lookAt = glm::lookAt(eye, eye + rotation * math::kForward, rotation * math::kUp);
  return glm::scale(glm::mat4(1.f), Vec3(-1.f, 1.f, 1.f)) * lookAt;
}

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

// Pixels count from the bottom left: ndc.x = 0.5 on a 1280-wide screen gives 960. Depth is
// measured along the view direction and is negative behind the camera, where x and y come out
// mirrored, so check z before using them.
Vec3 Camera::worldToScreenPoint(Vec3 world, const ScreenInfo& screen) const {
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  glm::vec4 clip = projection(aspect) * view() * glm::vec4(world, 1.f);
  const float depth = glm::dot(world - transform().position(), transform().forward());
  if (std::fabs(clip.w) < 1e-9f) return {0.f, 0.f, depth};
  Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * screen.width, (ndc.y * 0.5f + 0.5f) * screen.height, depth};
}

Vec3 Camera::screenToViewportPoint(Vec3 p, const ScreenInfo& s) {
  return {p.x / static_cast<float>(s.width), p.y / static_cast<float>(s.height), p.z};
}

}  // namespace tr
