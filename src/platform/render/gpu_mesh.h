// SPDX-License-Identifier: MIT
#pragma once
// Meshes on the GPU: one vertex array over a vertex and an index buffer, and the cache of the
// scene's meshes uploaded so far.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl.h"

namespace tr {
struct Mesh;
}

namespace tr::render {

struct Vertex {
  Vec3 p, n;
  Vec2 uv;
  float open = 1.f;  // the mesh's baked occlusion
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

GpuMesh upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
void release(GpuMesh& g);

// The uploads of the meshes drawn, by mesh. An entry whose mesh is gone (its scene unloaded)
// holds GPU memory until releaseUnused().
class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache() = default;  // the renderer releases it while its context is current

  const GpuMesh& gpuFor(const std::shared_ptr<const Mesh>& mesh);
  void releaseUnused();
  void releaseAll();
  std::size_t size() const { return meshes_.size(); }

 private:
  std::unordered_map<const Mesh*, std::pair<std::weak_ptr<const Mesh>, GpuMesh>> meshes_;
};

}  // namespace tr::render
