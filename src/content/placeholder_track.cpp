/*
 * Lays out a straight strip along z, centred on the origin, from boxes and simple meshes. The
 * collider boxes under the Track object are what the car drives on and meets, while show and prop
 * supply the looks, so a box can be there without being visible. The ends, the scenery and the
 * texture repeats along the road are worked out from length, so the pieces stay in step when it
 * changes.
 */
#include "content/placeholder_track.h"

#include <cmath>

#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace content {

tr::GameObject& colliderBox(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                            const std::string& tag, tr::Vec3 centre, tr::Vec3 size, bool trigger) {
  tr::GameObject& o = scene.createObject(name, parent);
  o.setTag(tag);
  o.transform().setPosition(centre);
  auto& c = o.addComponent<tr::Collider>();
  // The size goes into the shape rather than the transform's scale, so children such as
  // RoadMarkings are not stretched by it.
  c.shape = tr::BoxShape{size};
  c.isTrigger = trigger;
  return o;
}

void buildPlaceholderTrack(tr::Scene& scene, float length) {
  tr::GameObject& scenery = scene.createObject("Scenery");
  auto trunk = tr::meshes::cylinder(0.25f, 2.f, 8);
  auto crown = tr::meshes::cone(1.6f, 4.f, 10);
  auto post = tr::meshes::box({0.25f, 1.2f, 0.25f});
  for (float z = -length / 2.f + 20.f; z < length / 2.f - 20.f; z += 25.f) {
    for (float side : {-1.f, 1.f}) {
      // The remainder scatters the trees 16 to 25 m out without random numbers: z = -680 gives
      // 251.6, which leaves 8.6, so they stand 24.6 m to either side.
      const float x = side * (16.f + std::fmod(std::fabs(z) * 0.37f, 9.f));
      prop(scene, scenery, "Trunk", trunk, {0.45f, 0.3f, 0.18f, 1.f}, {x, 1.f, z}, {}, true);
      prop(scene, scenery, "Crown", crown, {0.18f, 0.48f, 0.22f, 1.f}, {x, 2.f, z}, {}, true);
      prop(scene, scenery, "Post", post, colours::kWhite, {side * 10.8f, 0.6f, z + 12.f}, {}, true);
    }
  }
  tr::GameObject& root = scene.createObject("Track");
  // The road lies 2 cm proud of one wide field, so no seam runs under the car.
  tr::GameObject& grass =
      colliderBox(scene, &root, "Grass", "Untagged", {0.f, -0.5f, 0.f}, {220.f, 1.f, length});
  auto& field = show(grass, tr::meshes::box({220.f, 1.f, length}), colours::kGrass, "grass",
                     {22.f, length / 10.f}, true);
  field.castShadows = false;
  field.material.renderQueue = 10;
  tr::GameObject& road =
      colliderBox(scene, &root, "Road", "Road", {0.f, -0.08f, 0.f}, {20.f, 0.2f, length});
  // The road's surface: asphalt with its markings, u across, v along, one dash every 12 m.
  tr::GameObject& markings = scene.createObject("RoadMarkings", &road);
  // Heights here are relative to Road at -0.08, so 0.105 puts the surface at 0.025, 5 mm above the
  // box's top.
  show(markings,
       tr::meshes::roadRibbon({{0.f, 0.105f, -length / 2.f}, {0.f, 0.105f, length / 2.f}}, 20.f,
                              1.f / 12.f),
       colours::kRoad, "lanes", tr::Vec2(1.f), true)
      .castShadows = false;
  const int wrongPath = tr::PhysicsLayers::byName("WrongPath");
  const float end = length / 2.f - 10.f;
  tr::GameObject& wall =
      colliderBox(scene, &root, "WrongWayWall", "Sidewall", {0.f, 2.f, end}, {20.f, 4.f, 1.f});
  wall.setLayer(wrongPath);
  show(wall, tr::meshes::box({20.f, 4.f, 1.f}), {0.85f, 0.2f, 0.2f, 1.f}, "checker", {4.f, 1.f},
       true);
  // A trigger lets the car through, and no mesh is shown on it, so this end is marked but unseen.
  colliderBox(scene, &root, "WrongWayMarker", "Untagged", {0.f, 2.f, -end}, {20.f, 4.f, 1.f}, true)
      .setLayer(wrongPath);
}

}  // namespace content
