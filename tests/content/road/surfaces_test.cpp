// SPDX-License-Identifier: MIT
// The ground's looks baked when a track is built: how open each point is to the sky, the walls'
// darkened feet, and the slopes laid as dirt and rock without their textures stretching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/road/road_builder.h"
#include "content/road/road_data.h"
#include "content/road/road_meshes.h"
#include "content/road/terrain.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {

// Flat ground with one steep round hill (60 degrees at its steepest) at (150, 0), 80 m high.
content::TerrainDef hillGround() {
  content::TerrainDef t;
  t.size = 600.f;
  t.cell = 10.f;
  t.noise = 0.f;
  t.hills = {{150.f, 0.f, 40.f, 80.f}};
  return t;
}

content::Road farRoad() {
  content::RoadDef r;
  r.name = "R";
  r.start = {-220.f, 0.f, -200.f};
  r.width = 8.f;
  content::RoadSegment s;
  s.straight = 400.f;
  r.segments = {s};
  return content::layRoad(r);
}

float uvArea(const tr::Mesh& m, std::size_t t) {
  const tr::Vec2 a = m.uvs[m.indices[t]], b = m.uvs[m.indices[t + 1]], c = m.uvs[m.indices[t + 2]];
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.f;
}

}  // namespace

TEST(Terrain, OpennessIsFullOnOpenGroundAndLessWhereTheGroundRisesRoundAPoint) {
  const std::vector<content::Road> roads = {farRoad()};
  const content::Terrain ground(hillGround(), roads);
  auto open = [&](float x, float z) { return ground.openness(x, z, ground.height(x, z)); };
  EXPECT_FLOAT_EQ(open(-100.f, 150.f), 1.f) << "flat and far from the hill";
  EXPECT_FLOAT_EQ(open(150.f, 0.f), 1.f) << "its top";
  const float foot = open(150.f - 60.f, 0.f), slope = open(150.f - 35.f, 0.f);
  EXPECT_LT(foot, 0.95f) << "at its foot the hill hides part of the sky";
  EXPECT_LT(slope, foot) << "and more of it partway up its concave flank";
  EXPECT_GE(slope, 0.45f);
  EXPECT_LT(ground.openness(-100.f, 150.f, -5.f), 0.6f) << "5 m down a shaft in flat ground";
}

TEST(MeshBuilder, AGroundedBoxDarkensItsWallsFootAndRunsItsTextureOnAcrossTheCut) {
  content::MeshBuilder b;
  b.groundedBox({0.f, 5.f, 0.f}, {2.f, 5.f, 3.f}, {0.f, 0.f, 1.f}, 2.f, 1.f, 0.5f);
  const auto m = b.mesh();
  ASSERT_EQ(m->occlusion.size(), m->positions.size());
  int feet = 0, cuts = 0;
  for (std::size_t i = 0; i < m->positions.size(); ++i) {
    const bool wall = std::fabs(m->normals[i].y) < 1e-4f;
    const float y = m->positions[i].y;
    if (wall && y < 1e-4f) {
      EXPECT_FLOAT_EQ(m->occlusion[i], 0.5f) << "a wall's foot";
      EXPECT_FLOAT_EQ(m->uvs[i].y, 0.f);
      ++feet;
    } else if (wall && std::fabs(y - 1.f) < 1e-4f) {
      EXPECT_FLOAT_EQ(m->occlusion[i], 1.f) << "a metre up, open";
      EXPECT_FLOAT_EQ(m->uvs[i].y, 0.5f) << "a metre of the 2 m tile";
      ++cuts;
    } else {
      EXPECT_FLOAT_EQ(m->occlusion[i], 1.f) << "the top, the bottom and the walls' heads";
    }
  }
  EXPECT_EQ(feet, 8);
  EXPECT_EQ(cuts, 8);
  content::MeshBuilder lidless;
  lidless.groundedBox({0.f, 5.f, 0.f}, {2.f, 5.f, 3.f}, {0.f, 0.f, 1.f}, 2.f, 0.f, 1.f, false);
  const auto open = lidless.mesh();
  for (const tr::Vec3& n : open->normals) EXPECT_LT(n.y, 0.5f) << "no top laid";
}

// Each face of ground goes to grass, dirt or rock by its slope; dirt and rock take their texture
// from the plane the face turns to most, so none is stretched over more than 1/0.57 of its
// ground (from above, the hill's steepest faces would stretch it twice over) and the steepest
// come out better than from above.
TEST(TrackGround, SteepFacesAreDirtThenRockAndTheirTexturesAreNotStretched) {
  tr::Engine engine;
  content::Track track;
  track.def.terrain = hillGround();
  track.roads = {farRoad()};
  engine.catalogue().add(
      "Hill", [&](tr::Scene& s) { content::buildTrack(s, s.createObject("Track"), track); });
  engine.scenes().loadScene("Hill");
  std::vector<const tr::MeshRenderer*> renderers;
  engine.forEachObject([&](tr::GameObject& o) {
    for (const tr::MeshRenderer* r : o.getComponents<tr::MeshRenderer>()) renderers.push_back(r);
  });
  struct Kind {
    const char* texture;
    float flattest, steepest;  // the cosines of the slopes its faces may have
    float tile;                // metres; 0: laid from above
    int faces = 0;
    int upright = 0;  // laid on an upright plane, better than from above
  };
  Kind kinds[] = {{"dirt", 0.875f, 0.766f, 6.f}, {"rock", 0.766f, 0.f, 8.f}};
  int grass = 0;
  for (const tr::MeshRenderer* r : renderers) {
    const tr::Mesh& m = *r->mesh;
    Kind* kind = nullptr;
    for (Kind& k : kinds) kind = r->material.texture == k.texture ? &k : kind;
    if (!kind && r->material.texture != "grass") continue;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const tr::Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                     c = m.positions[m.indices[t + 2]];
      const tr::Vec3 cross = glm::cross(b - a, c - a);
      const float area = glm::length(cross) / 2.f, up = std::fabs(cross.y) / (2.f * area);
      if (!kind) {
        EXPECT_GE(up, 0.875f) << "grass on a face this steep";
        ++grass;
        continue;
      }
      ++kind->faces;
      EXPECT_LT(up, kind->flattest + 1e-4f) << kind->texture;
      EXPECT_GE(up, kind->steepest - 1e-4f) << kind->texture;
      // Texels per square metre against the flat ground's.
      const float density = uvArea(m, t) * kind->tile * kind->tile / area;
      EXPECT_GT(density, 0.57f) << kind->texture;
      if (density > up + 0.15f) ++kind->upright;
    }
  }
  EXPECT_GT(grass, 1000);
  for (const Kind& k : kinds) EXPECT_GT(k.faces, 20) << k.texture;
  EXPECT_GT(kinds[1].upright, 20) << "the rock's steepest faces";
}

// The drawn road is laid stretch by stretch, each from one end of an asphalt tile to the other:
// mostly the plain ones, a repair or cracks here and there at no fixed interval, mirrored across
// in places, and the same tiles in the same places on every build.
TEST(RoadMesh, EachStretchShowsATileOfTheAsphaltChosenByWhereItLies) {
  const content::Road road = farRoad();
  auto lay = [&] {
    content::MeshBuilder top, decks, verges;
    content::roadSurface(road, top, decks, verges);
    return verges.mesh();
  };
  const auto m = lay();
  const std::size_t stretches = road.points.size() - 1;
  ASSERT_EQ(m->positions.size(), stretches * 8) << "two cross-sections of four a stretch";
  const float tile = 1.f / tr::kAsphaltTiles;
  int count[tr::kAsphaltTiles] = {};
  int mirrored = 0;
  std::vector<std::size_t> repairs;
  for (std::size_t s = 0; s < stretches; ++s) {
    const tr::Vec2 start = m->uvs[s * 8 + 1], end = m->uvs[s * 8 + 5];  // the left edge
    const int k = static_cast<int>(std::round(start.y / tile));
    ASSERT_GE(k, 0);
    ASSERT_LT(k, tr::kAsphaltTiles);
    EXPECT_FLOAT_EQ(start.y, k * tile) << "stretch " << s << " starts at its tile's start";
    EXPECT_FLOAT_EQ(end.y, (k + 1) * tile) << "and ends at its end";
    ++count[k];
    if (start.x == 1.f) ++mirrored;
    if (k == 2) repairs.push_back(s);
  }
  EXPECT_GT(count[0] + count[1], static_cast<int>(stretches) / 2) << "mostly plain";
  for (int k : count) EXPECT_GT(k, 0);
  EXPECT_GT(mirrored, 0);
  EXPECT_LT(mirrored, static_cast<int>(stretches));
  std::set<std::size_t> gaps;
  for (std::size_t i = 1; i < repairs.size(); ++i) gaps.insert(repairs[i] - repairs[i - 1]);
  EXPECT_GE(gaps.size(), 3u) << "repairs come at no fixed interval";
  EXPECT_EQ(lay()->uvs, m->uvs) << "the same on every build";
}

// A town block's pavement is open from the kerb and darkens only over the metre before its
// building line (and under the buildings): nowhere along the kerb, where it is open sky.
TEST(CityBlocks, APavementDarkensOnlyBeforeItsBuildingLine) {
  tr::Engine engine;
  content::Track track;
  track.environment = Environment::City;
  track.def.terrain.size = 600.f;
  track.def.terrain.noise = 0.f;
  track.def.blocks.xs = {0.f, 120.f};
  track.def.blocks.zs = {0.f, 120.f};
  track.roads = {farRoad()};
  engine.catalogue().add(
      "Town", [&](tr::Scene& s) { content::buildTrack(s, s.createObject("Track"), track); });
  engine.scenes().loadScene("Town");
  const tr::Mesh* pavement = nullptr;
  engine.forEachObject([&](tr::GameObject& o) {
    for (const tr::MeshRenderer* r : o.getComponents<tr::MeshRenderer>()) {
      if (r->material.texture == "paving") pavement = r->mesh.get();
    }
  });
  ASSERT_NE(pavement, nullptr);
  // The middle block runs from kerb to kerb over 6 … 114 on both axes; its buildings stand
  // back from 10.5 … 109.5.
  int shut = 0, open = 0;
  for (std::size_t i = 0; i < pavement->positions.size(); ++i) {
    const tr::Vec3 p = pavement->positions[i];
    if (pavement->normals[i].y < 0.99f || p.x < 5.9f || p.x > 114.1f || p.z < 5.9f ||
        p.z > 114.1f) {
      continue;
    }
    const float dx = std::max({10.5f - p.x, p.x - 109.5f, 0.f});
    const float dz = std::max({10.5f - p.z, p.z - 109.5f, 0.f});
    const float out = std::sqrt(dx * dx + dz * dz);
    const float seen = pavement->occlusion[i];
    if (out >= 1.2f) {
      EXPECT_FLOAT_EQ(seen, 1.f) << "open pavement at " << p.x << ", " << p.z;
      ++open;
    } else if (out < 1e-3f) {
      EXPECT_LT(seen, 0.7f) << "at the building line, " << p.x << ", " << p.z;
      ++shut;
    }
  }
  EXPECT_GE(open, 8);
  EXPECT_GE(shut, 4);
}
