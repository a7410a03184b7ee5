// SPDX-License-Identifier: MIT
#pragma once
// What is drawn: meshes with materials, cameras, and the light. The renderer reads this model
// from the scene graph every frame; headless runs keep the model and draw nothing.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math.h"

namespace tr {

class Engine;
struct ScreenInfo;

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  // How open each vertex is to the sky, baked where the mesh is made (1 open, 0 shut in; none
  // given: all open). It dims the ambient light and part of the sun's.
  std::vector<float> occlusion;
  Vec3 boundsCentre{0.f};
  float boundsRadius = 0.f;
  void computeBounds();
};

namespace meshes {
std::shared_ptr<const Mesh> box(Vec3 size, Vec2 uvScale = Vec2(1.f));
std::shared_ptr<const Mesh> plane(float width, float depth, Vec2 uvScale = Vec2(1.f));
std::shared_ptr<const Mesh> cylinder(float radius, float height, int segments = 16);  // along y
std::shared_ptr<const Mesh> cone(float radius, float height, int segments = 16);
std::shared_ptr<const Mesh> sphere(float radius, int rings = 10, int segments = 16);
// A flat ribbon of `width` along a path of points (on the ground), u across, v along.
std::shared_ptr<const Mesh> roadRibbon(const std::vector<Vec3>& path, float width,
                                       float vPerMetre = 0.1f);
// Road paint along a path: a flat strip `width` wide, dashed when `dash` and `gap` are given.
std::shared_ptr<const Mesh> paintedLine(const std::vector<Vec3>& path, float width,
                                        float dash = 0.f, float gap = 0.f);
// Walks one segment `length` long of a dashed line: calls `dash(from, to)` for each painted
// stretch, in metres along the segment. `phase` (metres into the dash-and-gap period) carries on
// from segment to segment, so the dashes run on round bends.
template <class PaintedStretch>
void forEachDash(float length, float dash, float gap, float& phase, PaintedStretch&& painted) {
  float at = 0.f;
  while (at < length) {
    const float left = (phase < dash ? dash : dash + gap) - phase;
    const float step = std::min(left, length - at);
    if (phase < dash) painted(at, at + step);
    at += step;
    phase = std::fmod(phase + step, dash + gap);
  }
}
// A grid of heights (rows × columns, `cell` metres apart), centred on the origin.
std::shared_ptr<const Mesh> heightfield(const std::vector<float>& heights, int rows, int columns,
                                        float cell, Vec2 uvScale = Vec2(1.f));
}  // namespace meshes

// The "asphalt" texture holds this many tiles one above another in v, each a stretch of road
// about 2 m long with u across the road: a road's mesh picks one for each stretch, so its
// repairs and cracks do not come round at a fixed interval.
inline constexpr int kAsphaltTiles = 4;

// Colour, named colour properties and a generated texture ("asphalt", "lanes", "grass", "rock",
// "dirt", "checker"; "" for none) with an offset. "effect" draws particles and marks: each vertex's
// u fades it (0 … 1 of the colour's alpha) and its v lights it up (1 glows).
struct Material {
  Vec4 color{1.f};
  std::map<std::string, Vec4> colors;  // "_Color" is the main colour too
  std::string texture;
  Vec2 textureOffset{0.f};
  Vec2 textureScale{1.f};
  float emission = 0.f;  // 1: drawn unlit (lamps, arrows)
  // A polished finish, lit by pixel with the sun's highlight and the sky mirrored at the edges:
  // 0 the plain lit surface, up to 1 for glass and chrome. `metal` 1 mirrors in the surface's
  // own colour with no diffuse light (chrome).
  float gloss = 0.f;
  float metal = 0.f;
  // Lower queues are drawn first; large surfaces under everything else (the ground) go last so
  // the depth test spares them the pixels that are covered anyway.
  int renderQueue = 0;

  void setColor(const std::string& property, Vec4 c);
  Vec4 getColor(const std::string& property) const;
};

class MeshRenderer : public WithSurface<MeshRenderer> {
 public:
  static constexpr const char* kType = "MeshRenderer";

  std::shared_ptr<const Mesh> mesh;
  Material material;
  bool castShadows = true;
  // Static renderers never move: the renderer batches them into one buffer per material.
  bool isStatic = false;
  // The mesh is in world coordinates: its object's place is ignored (effects laid where they
  // happen, carried by the object that makes them).
  bool worldSpace = false;
  static void describe(auto& s) {
    s.field(
        "color", [](MeshRenderer & r) -> auto& { return r.material.color; });
    s.field(
        "texture", [](MeshRenderer & r) -> auto& { return r.material.texture; });
    s.field(
        "textureOffset", [](MeshRenderer & r) -> auto& { return r.material.textureOffset; });
    s.field("castShadows", &MeshRenderer::castShadows);
  }
};

class Camera : public WithSurface<Camera> {
 public:
  static constexpr const char* kType = "Camera";

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1500.f;

  // The first active camera on an object tagged "MainCamera", else the first active camera.
  static Camera* main(Engine& engine);
  glm::mat4 view() const;
  // The view of a camera at `eye` turned by `rotation`.
  static glm::mat4 viewFrom(Vec3 eye, Quat rotation);
  glm::mat4 projection(float aspect) const;
  // Pixels from the bottom-left, z = distance in front of the camera (negative: behind).
  Vec3 worldToScreenPoint(Vec3 world, const ScreenInfo& screen) const;
  // 0 … 1 across the screen.
  static Vec3 screenToViewportPoint(Vec3 screen, const ScreenInfo& info);
  static void describe(auto& s) {
    s.field("fieldOfView", &Camera::fieldOfView);
    s.field("nearClip", &Camera::nearClip);
    s.field("farClip", &Camera::farClip);
  }
};

// The scene's sun and sky.
struct Lighting {
  Vec3 sunDirection = glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));  // towards the ground
  Vec3 sunColour{1.f, 0.96f, 0.88f};
  Vec3 ambient{0.42f, 0.46f, 0.52f};        // from the sky, on faces turned up
  Vec3 groundAmbient{0.26f, 0.26f, 0.24f};  // bounced off the ground, on faces turned down
  Vec3 skyTop{0.30f, 0.55f, 0.92f};
  Vec3 skyHorizon{0.80f, 0.88f, 0.96f};
  Vec3 fogColour{0.78f, 0.85f, 0.93f};
  float fogStart = 120.f;
  float fogEnd = 900.f;
  // The land beyond the map, drawn with the sky: none, rolling hills, a town's skyline or peaks,
  // up to `skylineHeight` (the sine of its elevation) in `skylineColour`, hazed into the fog.
  enum class Skyline { None, Hills, Town, Peaks };
  Skyline skyline = Skyline::None;
  float skylineHeight = 0.04f;
  Vec3 skylineColour{0.42f, 0.5f, 0.52f};
  // Half the side of the square round the view that the sun's shadows cover: a small room asks
  // for less, and its shadows get the map's texels four times finer.
  float shadowReach = 50.f;
};

// A scene's own sky, sun and fog: the renderer uses the first active one instead of its own.
class SceneLighting : public WithSurface<SceneLighting> {
 public:
  static constexpr const char* kType = "SceneLighting";
  Lighting lighting;
  static void describe(auto& s) {
    s.field("fogStart", [](SceneLighting& l) -> float& { return l.lighting.fogStart; });
    s.field("fogEnd", [](SceneLighting& l) -> float& { return l.lighting.fogEnd; });
  }
};

}  // namespace tr
