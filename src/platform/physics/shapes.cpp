// SPDX-License-Identifier: MIT
// Collision shapes built from the colliders' descriptions, scaled with their objects.
#include <algorithm>

#include "platform/physics/world_impl.h"

namespace tr {

void PhysicsWorld::Impl::buildShape(ColliderRecord& r, Vec3 scale) {
  // Released in order of dependence: the shape points to the mesh interface, which points into the
  // mesh data.
  r.shape.reset();
  r.mesh.reset();
  r.meshData.reset();
  // Sizes take the scale without its sign. Hulls and meshes use the signed scale below, so a
  // mirrored object mirrors their points.
  const Vec3 s = glm::abs(scale);
  std::visit(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, BoxShape>) {
          // Bullet takes half extents: size 2 at scale 3 gives 3. The floor of 0.001 keeps a flat
          // box from having no thickness.
          r.shape = std::make_unique<btBoxShape>(bt(glm::max(d.size * s * 0.5f, Vec3(1e-3f))));
        } else if constexpr (std::is_same_v<T, SphereShape>) {
          float k = std::max({s.x, s.y, s.z});
          r.shape = std::make_unique<btSphereShape>(std::max(d.radius * k, 1e-3f));
        } else if constexpr (std::is_same_v<T, CapsuleShape>) {
          int axis = std::clamp(d.axis, 0, 2);
          float along = s[axis];
          float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
          float radius = std::max(d.radius * across, 1e-3f);
          // Bullet's capsule height runs between the centres of the caps, so both radii come off.
          // Height 2 with radius 0.5 leaves 1; height 0.8 leaves 0, a sphere.
          float cyl = std::max(d.height * along - 2.f * radius, 0.f);
          if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cyl);
          if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, cyl);
          if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cyl);
        } else if constexpr (std::is_same_v<T, ConvexHullShape>) {
          auto hull = std::make_unique<btConvexHullShape>();
          // `false` puts off the bounds update for each point; the single recalculation after the
          // loop covers them all.
          for (Vec3 p : d.points) hull->addPoint(bt(p * scale), false);
          hull->recalcLocalAabb();
          r.shape = std::move(hull);
        } else {
          // Without one whole triangle there is nothing to build, and vertices[0] below could not
          // be read. An empty shape keeps r.shape non-null.
          if (!d.mesh || d.mesh->indices.size() < 3) {
            r.shape = std::make_unique<btEmptyShape>();
            return;
          }
          // Bullet reads the index and vertex buffers in place, so the record shares ownership of
          // them for as long as the shape lives.
          r.meshData = d.mesh;
          auto array = std::make_unique<btTriangleIndexVertexArray>(
              static_cast<int>(d.mesh->indices.size() / 3),
              reinterpret_cast<int*>(const_cast<std::uint32_t*>(d.mesh->indices.data())),
              static_cast<int>(3 * sizeof(std::uint32_t)),
              static_cast<int>(d.mesh->vertices.size()),
              const_cast<btScalar*>(&d.mesh->vertices[0].x), static_cast<int>(sizeof(Vec3)));
          auto tri = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
          tri->setLocalScaling(bt(scale));
          r.mesh = std::move(array);
          r.shape = std::move(tri);
        }
      },
      r.collider->shape());
}

}  // namespace tr
