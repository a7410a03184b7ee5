// SPDX-License-Identifier: MIT
#pragma once
// Generated geometry of a track: road surfaces with their verges, painted lines that stop short
// of junctions, guard rails, bridge decks, and the low-poly props of the scenery. Everything is
// in world space and drawn static, so the renderer batches it by material and cell.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "content/road/road_data.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace content {

class MeshBuilder {
 public:
  // `open`: how open to the sky the vertex is (see tr::Mesh::occlusion).
  std::uint32_t vertex(tr::Vec3 p, tr::Vec3 n, tr::Vec2 uv = tr::Vec2(0.f), float open = 1.f);
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // a-b-c-d counter-clockwise seen from the side the face shows; flat shaded.
  void quad(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c, tr::Vec3 d, tr::Vec2 uvMax = tr::Vec2(1.f));
  // A box with its own axes: centre, half-extents along `right`, up and `forward`. With
  // `uvMetres`, each face's texture repeats every so many metres instead of once a face.
  void box(tr::Vec3 centre, tr::Vec3 half, tr::Vec3 forward = {0.f, 0.f, 1.f},
           float uvMetres = 0.f);
  // The same box standing on the ground: its walls darken over their lowest `footHeight`
  // metres down to `footOpen` at the ground, where the ground and the wall shut out the sky.
  // Without `top`, its top is left for the caller to lay (shaded its own way).
  void groundedBox(tr::Vec3 centre, tr::Vec3 half, tr::Vec3 forward, float uvMetres,
                   float footHeight, float footOpen, bool top = true);
  // An n-sided prism or cone standing on `base`; `topRadius` 0 makes a cone.
  void cylinder(tr::Vec3 base, float radius, float topRadius, float height, int sides);
  // A low-poly ball squashed by `scale`.
  void blob(tr::Vec3 centre, tr::Vec3 scale, int rings, int sides);
  // A gable roof over a w × d footprint (ridge along `forward`) from height `eaves`.
  void gable(tr::Vec3 base, float width, float depth, float rise, tr::Vec3 forward);
  bool empty() const { return mesh_.indices.empty(); }
  std::size_t triangles() const { return mesh_.indices.size() / 3; }
  std::shared_ptr<const tr::Mesh> mesh();
  std::shared_ptr<const tr::MeshData> collision() const;

 private:
  tr::Mesh mesh_;
};

// Which of the asphalt's tiles a stretch of road centred at `at` shows (see tr::kAsphaltTiles),
// and whether mirrored across the road: the same for the same place on every build.
struct AsphaltStretch {
  int tile;
  bool mirrored;
};
AsphaltStretch asphaltStretch(tr::Vec3 at);

// The road's top surface (for the "Road" collider), its bridges' decks apart from it (they sound
// hollow under the wheels) and, for drawing, the same with verges that fall away from its edges
// so no gap shows between asphalt and ground. The drawn verges are shaded by `openAt` (how open
// a point is to the sky: in a cut) and darker under the guard rails.
void roadSurface(const Road& road, MeshBuilder& top, MeshBuilder& decks, MeshBuilder& verges,
                 const std::function<float(tr::Vec3)>& openAt = {});
// Painted lines along the road: edges solid, the centre dashed; none within `clear` metres of
// the junction points, so crossings stay clean.
void roadPaint(const Road& road, const std::vector<tr::Vec3>& junctions, float clear,
               MeshBuilder& paint);
// Guard rails where the road's points ask for them: posts and a double beam, and the wall the
// car collides with.
void guardRails(const Road& road, MeshBuilder& looks, MeshBuilder& wall);
// Bridge decks under the road's bridge points, with piers down to the ground.
void bridgeDecks(const Road& road, const std::function<float(float, float)>& ground,
                 MeshBuilder& deck);

}  // namespace content

namespace content {

// The materials of a track, each gathering the geometry drawn with it: a whole environment is
// a few dozen meshes, which the renderer splits by cell.
class Palette {
 public:
  MeshBuilder& layer(const std::string& name, tr::Vec4 colour, const std::string& texture = "",
                     bool castShadows = true, float emission = 0.f, int renderQueue = 0,
                     tr::Vec2 textureScale = tr::Vec2(1.f));
  // A layer drawn by a second renderer on `host`'s object (a layer made before it), so a change
  // of look adds no object to the scene.
  MeshBuilder& layerOn(const std::string& host, const std::string& name, tr::Vec4 colour,
                       const std::string& texture, int renderQueue);
  // One static renderer per layer, under `parent`.
  void build(tr::Scene& scene, tr::GameObject& parent);
  std::size_t triangles() const;

 private:
  struct Layer {
    std::string name;
    tr::Vec4 colour;
    std::string texture;
    bool castShadows;
    float emission;
    int renderQueue;
    tr::Vec2 textureScale;
    MeshBuilder mesh;
    std::string host;  // empty: the layer's own object
  };
  std::deque<Layer> layers_;  // references to a layer stay valid as others are added
};

}  // namespace content
