// SPDX-License-Identifier: MIT
#include "content/visuals.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace content {

// Gives scene objects their looks by adding a mesh renderer, and builds the soft patch drawn under
// a car. The renderer is filled in at one place, which the child-object helper and the contact
// shadow both go through. The shadow mesh is built flat at height zero with its strength stored
// per vertex, then copied, lifted and handed to the renderer as a constant mesh.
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

namespace {
constexpr int kShadowSides = 24;
constexpr tr::Vec4 kShadowColour{0.f, 0.f, 0.f, 0.62f};
constexpr float kShadowLift = 0.04f;  // over the ground, clear of its depth
}  // namespace

std::shared_ptr<const tr::Mesh> contactShadowMesh(float halfWidth, float halfLength,
                                                  float feather) {
  // Rings of a rounded rectangle from the middle out: darkest under the floor, lighter toward
  // the body's edge and gone a feather beyond it.
  struct Ring {
    float scale, grow, fade;
  };
  // With halfWidth 1 and feather 0.45 the rings cross the x axis at 0.55, 1 and 1.45, with
  // strengths 1, 0.7 and 0.
  const Ring rings[] = {{0.55f, 0.f, 1.f}, {1.f, 0.f, 0.7f}, {1.f, feather, 0.f}};
  tr::Mesh m;
  auto add = [&](tr::Vec3 p, float fade) {
    m.positions.push_back(p);
    m.normals.emplace_back(0.f, 1.f, 0.f);
    m.uvs.emplace_back(fade, 0.f);
  };
  add({0.f, 0.f, 0.f}, 1.f);
  for (const Ring& r : rings) {
    for (int k = 0; k < kShadowSides; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kShadowSides;
      const float c = std::cos(a), s = std::sin(a);
      // A superellipse (power 4): straight sides, round corners.
      const float x = std::copysign(std::sqrt(std::fabs(c)), c);
      // x^4 + z^4 comes to c^2 + s^2 = 1. At 45 degrees both are about 0.84, where a circle gives
      // 0.71.
      const float z = std::copysign(std::sqrt(std::fabs(s)), s);
      add({x * (halfWidth * r.scale + r.grow), 0.f, z * (halfLength * r.scale + r.grow)}, r.fade);
    }
  }
  auto at = [](int ring, int k) {
    // Vertex 0 is the centre, so rings start at 1; the modulo joins side 24 back to side 0. at(2,
    // 23) is 72, the last of 73 vertices.
    return 1u + static_cast<std::uint32_t>(ring * kShadowSides + k % kShadowSides);
  };
  // Wound to face up.
  for (int k = 0; k < kShadowSides; ++k) {
    m.indices.insert(m.indices.end(), {0u, at(0, k + 1), at(0, k)});
    for (int ring = 1; ring < static_cast<int>(std::size(rings)); ++ring) {
      m.indices.insert(m.indices.end(), {at(ring - 1, k), at(ring - 1, k + 1), at(ring, k + 1),
                                         at(ring - 1, k), at(ring, k + 1), at(ring, k)});
    }
  }
  m.computeBounds();
  return std::make_shared<const tr::Mesh>(std::move(m));
}

tr::MeshRenderer& contactShadow(tr::GameObject& o, float halfWidth, float halfLength,
                                float groundY) {
  // The returned mesh is constant, so a copy is lifted, and its bounds are taken again at the new
  // height.
  tr::Mesh m = *contactShadowMesh(halfWidth, halfLength, 0.45f);
  for (tr::Vec3& p : m.positions) p.y = groundY + kShadowLift;
  m.computeBounds();
  auto& r = show(o, std::make_shared<const tr::Mesh>(std::move(m)), kShadowColour, "effect");
  r.castShadows = false;
  return r;
}

}  // namespace content
