// SPDX-License-Identifier: MIT
#pragma once
// Helpers for scene builders that give objects their looks.
#include <string>

#include "platform/engine.h"
#include "platform/render.h"

namespace content {

namespace colours {
inline constexpr tr::Vec4 kGrass{0.36f, 0.62f, 0.28f, 1.f};
inline constexpr tr::Vec4 kRoad{0.42f, 0.43f, 0.46f, 1.f};
inline constexpr tr::Vec4 kWhite{0.95f, 0.95f, 0.95f, 1.f};
inline constexpr tr::Vec4 kGate{1.f, 0.78f, 0.15f, 1.f};
inline constexpr tr::Vec4 kArrow{0.2f, 0.95f, 0.35f, 1.f};
}  // namespace colours

tr::MeshRenderer& show(tr::GameObject& o, std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour,
                       const std::string& texture = "", tr::Vec2 textureScale = tr::Vec2(1.f),
                       bool isStatic = false);

// A child of `parent` that only shows a mesh, at a local position and rotation.
tr::GameObject& prop(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                     std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour, tr::Vec3 at,
                     tr::Vec3 euler = tr::Vec3(0.f), bool isStatic = false);

// A soft dark patch on the ground under a car, `halfWidth` by `halfLength` (rounded at the
// corners), fading out over `feather` metres beyond: it grounds the car where the sun's shadow
// map is too coarse to. Drawn by `o` (which carries it) at height `groundY` in its frame; an
// extra renderer, so the scene and its hash gain no object.
std::shared_ptr<const tr::Mesh> contactShadowMesh(float halfWidth, float halfLength, float feather);
tr::MeshRenderer& contactShadow(tr::GameObject& o, float halfWidth, float halfLength,
                                float groundY);

}  // namespace content
