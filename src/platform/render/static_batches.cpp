// SPDX-License-Identifier: MIT
#include "platform/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/engine/transform.h"

namespace tr::render {

namespace {

// Bakes static renderers' triangles into world space and regroups them by material, shadow flag
// and grid cell, with one upload per group. update() does this only when the caller's signature
// differs from the stored one. rebuild() gathers vertices and indices in ordered maps, then
// measures and uploads each group and sorts the batches by render queue. Batches refer to cells_
// by index, and every rebuild or releaseAll() bumps generation_, so indices kept from an earlier
// generation are stale.
constexpr float kBatchCell = 60.f;  // static batches are split into cells this wide

std::string materialKey(const Material& m) {
  char buf[192];
  std::snprintf(buf, sizeof buf, "%04d|%.3f,%.3f,%.3f,%.3f|%s|%.3f,%.3f|%.3f,%.3f|%.2f|%.2f,%.2f",
                m.renderQueue + 1000, m.color.r, m.color.g, m.color.b, m.color.a, m.texture.c_str(),
                m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y,
                m.emission, m.gloss, m.metal);
  return buf;
}

}  // namespace

void StaticBatches::update(const std::vector<MeshRenderer*>& statics, std::uintptr_t signature) {
  // Zero is also the released state, so after releaseAll() any nonzero signature rebuilds.
  if (signature == signature_) return;
  rebuild(statics);
  signature_ = signature;
}

void StaticBatches::releaseAll() {
  for (auto& b : batches_) release(b.gpu);
  batches_.clear();
  cells_.clear();
  signature_ = 0;
  ++generation_;
}

void StaticBatches::rebuild(const std::vector<MeshRenderer*>& statics) {
  for (auto& b : batches_) release(b.gpu);
  batches_.clear();
  cells_.clear();
  ++generation_;
  std::map<std::pair<int, int>, int> cellIndex;
  struct Group {
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    std::unordered_map<std::uint32_t, std::uint32_t> remap;  // source vertex → batch vertex
  };
  std::map<std::string, Group> groups;
  std::map<std::string, Batch> info;
  std::vector<Vertex> world;
  for (MeshRenderer* r : statics) {
    const Mesh& m = *r->mesh;
    const std::string materialPart = materialKey(r->material) + (r->castShadows ? "s" : "");
    const glm::mat4 model = r->transform().localToWorld();
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    world.resize(m.positions.size());
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
      world[v] = {Vec3(model * glm::vec4(m.positions[v], 1.f)),
                  glm::normalize(normalMat * (v < m.normals.size() ? m.normals[v] : Vec3(0, 1, 0))),
                  v < m.uvs.size() ? m.uvs[v] : Vec2(0.f),
                  v < m.occlusion.size() ? m.occlusion[v] : 1.f};
    }
    std::map<std::string, Group*> touched;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const Vec3 centre =
          (world[m.indices[t]].p + world[m.indices[t + 1]].p + world[m.indices[t + 2]].p) / 3.f;
      // Floor, not truncation: x = -10 lands in cell -1, where a plain cast would merge it with
      // cell 0.
      const std::pair<int, int> at{static_cast<int>(std::floor(centre.x / kBatchCell)),
                                   static_cast<int>(std::floor(centre.z / kBatchCell))};
      char cell[48];
      std::snprintf(cell, sizeof cell, "|%d,%d", at.first, at.second);
      const std::string key = materialPart + cell;
      Group& g = groups[key];
      if (!touched.count(key)) {
        touched[key] = &g;
        // Source indices restart with each mesh, so a remap left from the previous renderer would
        // join this one's triangles to the wrong vertices.
        g.remap.clear();
        Batch& b = info[key];
        b.material = r->material;
        b.castShadows = r->castShadows;
        // A cell takes the next free index when first met, and every material there shares it.
        b.cell = cellIndex.try_emplace(at, static_cast<int>(cellIndex.size())).first->second;
      }
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t source = m.indices[t + static_cast<std::size_t>(k)];
        auto [it, fresh] = g.remap.try_emplace(source, static_cast<std::uint32_t>(g.verts.size()));
        if (fresh) g.verts.push_back(world[source]);
        g.idx.push_back(it->second);
      }
    }
  }
  for (auto& [key, data] : groups) {
    Batch b = info[key];
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vertex& v : data.verts) {
      lo = glm::min(lo, v.p);
      hi = glm::max(hi, v.p);
    }
    b.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal: a 6 by 2 by 3 box gives 7 / 2 = 3.5.
    b.radius = glm::length(hi - lo) * 0.5f;
    // Groups come in key order, not cell order, so the first one may need any index; all cells are
    // sized at once.
    if (cells_.size() <= static_cast<std::size_t>(b.cell)) cells_.resize(cellIndex.size());
    CellBounds& c = cells_[static_cast<std::size_t>(b.cell)];
    c.lo = glm::min(c.lo, lo);
    c.hi = glm::max(c.hi, hi);
    b.gpu = upload(data.verts, data.idx);
    batches_.push_back(std::move(b));
  }
  // Stable, so within a queue the key order survives and one material's cells stay adjacent.
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
    return a.material.renderQueue < b.material.renderQueue;
  });
}

}  // namespace tr::render
