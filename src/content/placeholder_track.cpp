#include "content/placeholder_track.h"

#include "platform/physics.h"

namespace content {

tr::GameObject& colliderBox(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                            const std::string& tag, tr::Vec3 centre, tr::Vec3 size, bool trigger) {
  tr::GameObject& o = scene.createObject(name, parent);
  o.setTag(tag);
  o.transform().setPosition(centre);
  auto& c = o.addComponent<tr::Collider>();
  c.shape = tr::BoxShape{size};
  c.isTrigger = trigger;
  return o;
}

void buildPlaceholderTrack(tr::Scene& scene, float length) {
  tr::GameObject& root = scene.createObject("Track");
  // The road lies 2 cm proud of one wide field, so no seam runs under the car.
  colliderBox(scene, &root, "Grass", "Untagged", {0.f, -0.5f, 0.f}, {220.f, 1.f, length});
  colliderBox(scene, &root, "Road", "Road", {0.f, -0.08f, 0.f}, {20.f, 0.2f, length});
  const int wrongPath = tr::PhysicsLayers::byName("WrongPath");
  const float end = length / 2.f - 10.f;
  colliderBox(scene, &root, "WrongWayWall", "Sidewall", {0.f, 2.f, end}, {20.f, 4.f, 1.f})
      .setLayer(wrongPath);
  colliderBox(scene, &root, "WrongWayMarker", "Untagged", {0.f, 2.f, -end}, {20.f, 4.f, 1.f}, true)
      .setLayer(wrongPath);
}

}  // namespace content
