// SPDX-License-Identifier: MIT
#include "content/road/placeholder_road.h"
#include "content/collider_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace content {

// Keeps physics and looks apart: one Grass box and one Road box carry the car, while tiled meshes
// on child objects are what is drawn. The lawn, asphalt and paint share one row spacing, worked
// out once from length.
void buildPlaceholderRoad(tr::Scene& scene, float length) {
  tr::GameObject& scenery = scene.createObject("Scenery");
  auto trunk = tr::meshes::cylinder(0.25f, 2.f, 8);
  auto crown = tr::meshes::cone(1.6f, 4.f, 10);
  auto post = tr::meshes::box({0.25f, 1.2f, 0.25f});
  for (float z = -length / 2.f + 20.f; z < length / 2.f - 20.f; z += 25.f) {
    for (float side : {-1.f, 1.f}) {
      const float x = side * (16.f + std::fmod(std::fabs(z) * 0.37f, 9.f));
      prop(scene, scenery, "Trunk", trunk, {0.45f, 0.3f, 0.18f, 1.f}, {x, 1.f, z}, {}, true);
      prop(scene, scenery, "Crown", crown, {0.18f, 0.48f, 0.22f, 1.f}, {x, 2.f, z}, {}, true);
      prop(scene, scenery, "Post", post, colours::kWhite, {side * 10.8f, 0.6f, z + 12.f}, {}, true);
    }
  }
  tr::GameObject& root = scene.createObject("Track");
  // The road lies 2 cm proud of one wide field, so no seam runs under the car. Both surfaces
  // are tiled every 20 m so the renderer can cull and light them piece by piece.
  constexpr float kTile = 20.f;
  // Rounds the number of tiles up, then shrinks the tile to fit the length exactly: 1400 gives 71
  // rows 20 m apart, 50 gives 4 rows about 16.7 m apart. The minimum of two keeps rows - 1 from
  // reaching zero.
  const int rows = std::max(2, static_cast<int>(std::ceil(length / kTile)) + 1);
  const float tile = length / static_cast<float>(rows - 1);
  tr::GameObject& grass =
      colliderBox(scene, &root, "Grass", "Untagged", {0.f, -0.5f, 0.f}, {220.f, 1.f, length});
  tr::GameObject& lawn = scene.createObject("GrassSurface", &grass);
  // Grass is centred at -0.5 and 1 m thick, so half a metre up puts the flat mesh at the box's
  // top, y = 0.
  lawn.transform().setLocalPosition({0.f, 0.5f, 0.f});
  // Columns reuse the lengthwise tile and round down: 20 m tiles give 12 columns spanning 220 m,
  // 16.7 m tiles give 14 spanning about 217 m.
  const int columns = static_cast<int>(220.f / tile) + 1;
  auto& field =
      show(lawn,
           tr::meshes::heightfield(std::vector<float>(static_cast<std::size_t>(rows * columns)),
                                   rows, columns, tile),
           colours::kGrass, "", tr::Vec2(1.f), true);
  field.castShadows = false;
  field.material.renderQueue = 10;
  tr::GameObject& road =
      colliderBox(scene, &root, "Road", "Road", {0.f, -0.08f, 0.f}, {20.f, 0.2f, length});
  // The road's surface, then its paint just above it: edge lines and a dashed centre line,
  // 3 m dashes every 12 m.
  auto along = [&](float x, float y) {
    std::vector<tr::Vec3> path;
    for (int r = 0; r < rows; ++r)
      path.push_back({x, y, -length / 2.f + static_cast<float>(r) * tile});
    return path;
  };
  tr::GameObject& markings = scene.createObject("RoadMarkings", &road);
  // Heights are relative to Road at -0.08: the asphalt's 0.105 lies at 0.025, 5 mm above the box's
  // top, and the paint's 0.115 another 10 mm up, so the layers do not flicker through one another.
  show(markings, tr::meshes::roadRibbon(along(0.f, 0.105f), 20.f), colours::kRoad, "",
       tr::Vec2(1.f), true)
      .castShadows = false;
  tr::GameObject& paint = scene.createObject("RoadPaint", &road);
  auto line = [&](std::shared_ptr<const tr::Mesh> mesh) {
    tr::GameObject& stripe = scene.createObject("Line", &paint);
    show(stripe, std::move(mesh), colours::kWhite, "", tr::Vec2(1.f), true).castShadows = false;
  };
  line(tr::meshes::paintedLine(along(-9.3f, 0.115f), 0.3f));
  line(tr::meshes::paintedLine(along(9.3f, 0.115f), 0.3f));
  line(tr::meshes::paintedLine(along(0.f, 0.115f), 0.25f, 3.f, 9.f));
  const int wrongPath = tr::PhysicsLayers::byName("WrongPath");
  // Both end pieces stand 10 m in from the road's ends, at z = 690 and -690 for a length of 1400.
  // The wall is solid; the marker is a trigger the car passes through.
  const float end = length / 2.f - 10.f;
  tr::GameObject& wall = colliderBox(scene, &root, "WrongWayWall", "Sidewall", {0.f, 2.f, end},
                                     {20.f, 4.f, 1.f}, false, wrongPath);
  show(wall, tr::meshes::box({20.f, 4.f, 1.f}), {0.85f, 0.2f, 0.2f, 1.f}, "checker", {4.f, 1.f},
       true);
  colliderBox(scene, &root, "WrongWayMarker", "Untagged", {0.f, 2.f, -end}, {20.f, 4.f, 1.f}, true,
              wrongPath);
}

}  // namespace content
