// SPDX-License-Identifier: MIT
#include "content/collider_box.h"

#include "platform/physics.h"

namespace content {

// Puts a single box collider on a new object, placed with setPosition rather than
// setLocalPosition, so `centre` is a world position even under a parent.
tr::GameObject& colliderBox(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                            const std::string& tag, tr::Vec3 centre, tr::Vec3 size, bool trigger,
                            int layer) {
  tr::GameObject& o = scene.createObject(name, parent);
  o.setTag(tag);
  o.setLayer(layer);
  o.transform().setPosition(centre);
  o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}, .isTrigger = trigger});
  return o;
}

}  // namespace content
