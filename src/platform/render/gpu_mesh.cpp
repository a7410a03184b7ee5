// SPDX-License-Identifier: MIT
#include "platform/render/gpu_mesh.h"

#include <cstddef>

#include "platform/render.h"

namespace tr::render {

// Moves CPU meshes into GL buffers and caches one upload per mesh. gpuFor() weaves the mesh's
// separate arrays into one Vertex run and hands it to upload(), which records the attribute layout
// in a vertex array; release() frees the three GL names again. The cache holds each mesh weakly,
// so it never keeps one alive. All of it but the lookups calls GL and needs the context current.
GpuMesh upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  GpuMesh g;
  gl::GenVertexArrays(1, &g.vao);
  gl::BindVertexArray(g.vao);
  gl::GenBuffers(1, &g.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
  gl::GenBuffers(1, &g.ebo);
  // The element buffer binding is stored in the bound vertex array, so this must happen while
  // g.vao is bound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  gl::EnableVertexAttribArray(1);
  // With a buffer bound, the pointer argument is a byte offset into it.
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, n)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, open)));
  gl::BindVertexArray(0);
  g.count = static_cast<GLsizei>(indices.size());
  return g;
}

void release(GpuMesh& g) {
  if (g.vao) gl::DeleteVertexArrays(1, &g.vao);
  if (g.vbo) gl::DeleteBuffers(1, &g.vbo);
  if (g.ebo) gl::DeleteBuffers(1, &g.ebo);
  // Zeroed names make a second release do nothing.
  g = {};
}

const GpuMesh& MeshCache::gpuFor(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  // A new mesh can get a dead one's address; the expired weak pointer tells them apart.
  if (it != meshes_.end() && !it->second.first.expired()) return it->second.second;
  if (it != meshes_.end()) release(it->second.second);
  std::vector<Vertex> v(mesh->positions.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Missing attributes get defaults: normal up, uv zero, fully open.
    v[i] = {mesh->positions[i], i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0),
            i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.f),
            i < mesh->occlusion.size() ? mesh->occlusion[i] : 1.f};
  }
  auto& slot = meshes_[mesh.get()];
  slot = {mesh, upload(v, mesh->indices)};
  return slot.second;
}

void MeshCache::releaseUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.first.expired()) {
      release(it->second.second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::releaseAll() {
  for (auto& [mesh, entry] : meshes_) release(entry.second);
  meshes_.clear();
}

}  // namespace tr::render
