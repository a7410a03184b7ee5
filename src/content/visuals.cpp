// SPDX-License-Identifier: MIT
#include "content/visuals.h"

namespace content {

tr::MeshRenderer& show(tr::GameObject& o, std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour,
                       const std::string& texture, tr::Vec2 textureScale, bool isStatic) {
  auto& r = o.addComponent<tr::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material.color = colour;
  r.material.texture = texture;
  r.material.textureScale = textureScale;
  r.isStatic = isStatic;
  return r;
}

tr::GameObject& prop(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                     std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour, tr::Vec3 at,
                     tr::Vec3 euler, bool isStatic) {
  tr::GameObject& o = scene.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles(euler);
  show(o, std::move(mesh), colour, "", tr::Vec2(1.f), isStatic);
  return o;
}

}  // namespace content
