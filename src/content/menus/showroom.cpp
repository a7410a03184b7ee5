// SPDX-License-Identifier: MIT
#include "content/menus/showroom.h"

#include <string>

#include "content/game_scene/car_bodies.h"
#include "content/game_scene/car_glyphs.h"
#include "content/menus/menu_style.h"
#include "content/visuals.h"
#include "platform/render.h"

namespace content {

namespace {

using namespace menu;

constexpr tr::Vec4 kWall{0.22f, 0.25f, 0.31f, 1.f};
constexpr tr::Vec4 kWallLow{0.13f, 0.14f, 0.17f, 1.f};
constexpr tr::Vec4 kSteel{0.46f, 0.48f, 0.52f, 1.f};
constexpr tr::Vec4 kDarkSteel{0.2f, 0.21f, 0.23f, 1.f};
constexpr tr::Vec4 kLight{1.f, 0.96f, 0.86f, 1.f};

tr::MeshRenderer& still(tr::Scene& s, tr::GameObject& room, const char* name,
                        std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour, tr::Vec3 at,
                        tr::Vec3 euler = tr::Vec3(0.f)) {
  return *prop(s, room, name, std::move(mesh), colour, at, euler, true)
              .getComponent<tr::MeshRenderer>();
}

void lit(tr::MeshRenderer& r) {
  r.material.emission = 1.f;
  r.castShadows = false;
}

// Polished tiles in running bond with their grout, and a brighter pool where the lamps over
// the turntable fall.
void floorAndWalls(tr::Scene& s, tr::GameObject& room, float floorY) {
  tr::MeshRenderer& floor = still(s, room, "Floor", tr::meshes::plane(60.f, 60.f),
                                  {0.3f, 0.31f, 0.34f, 1.f}, {0.f, floorY, 0.f});
  floor.material.gloss = 0.15f;
  // The grout between 2 m tiles: one mesh of thin strips.
  Skin grout;
  for (float x = -22.f; x <= 22.f; x += 2.f) {
    grout.box({x, floorY + 0.004f, -3.f}, {0.05f, 0.004f, 30.f});
  }
  for (float z = -18.f; z <= 12.f; z += 2.f) {
    grout.box({0.f, floorY + 0.004f, z}, {44.f, 0.004f, 0.05f});
  }
  still(s, room, "Grout", skinMesh(grout), {0.14f, 0.15f, 0.17f, 1.f}, {}).castShadows = false;
  tr::MeshRenderer& pool = still(s, room, "LightPool", tr::meshes::cylinder(7.5f, 0.01f, 40),
                                 {1.f, 0.95f, 0.8f, 0.1f}, {0.f, floorY + 0.01f, 0.f});
  pool.castShadows = false;
  struct Wall {
    const char* name;
    tr::Vec3 at, size;
  };
  for (const Wall& w : {Wall{"BackWall", {0.f, 7.f, -18.f}, {60.f, 14.f, 0.5f}},
                        Wall{"LeftWall", {-22.f, 7.f, 0.f}, {0.5f, 14.f, 60.f}},
                        Wall{"RightWall", {22.f, 7.f, 0.f}, {0.5f, 14.f, 60.f}}}) {
    still(s, room, w.name, tr::meshes::box(w.size), kWall, w.at + tr::Vec3(0.f, floorY, 0.f));
    // A dark dado below, its top edge a strip of the game's yellow.
    const tr::Vec3 inward = w.size.x < 1.f ? tr::Vec3(w.at.x < 0.f ? 0.12f : -0.12f, 0.f, 0.f)
                                           : tr::Vec3(0.f, 0.f, 0.12f);
    const tr::Vec3 along =
        w.size.x < 1.f ? tr::Vec3(0.3f, 2.4f, w.size.z) : tr::Vec3(w.size.x, 2.4f, 0.3f);
    still(s, room, "Dado", tr::meshes::box(along), kWallLow,
          {w.at.x + inward.x, floorY + 1.2f, w.at.z + inward.z});
    const tr::Vec3 stripe =
        w.size.x < 1.f ? tr::Vec3(0.32f, 0.14f, w.size.z) : tr::Vec3(w.size.x, 0.14f, 0.32f);
    lit(still(s, room, "Stripe", tr::meshes::box(stripe), palette::kGold,
              {w.at.x + inward.x, floorY + 2.45f, w.at.z + inward.z}));
  }
  // Light panels along the back wall and tall ones on the sides, and a run of ceiling lamps.
  for (float x : {-15.f, -5.f, 5.f, 15.f}) {
    lit(still(s, room, "WallLight", tr::meshes::box({7.f, 0.35f, 0.12f}), kLight,
              {x, floorY + 9.f, -17.7f}));
  }
  for (float side : {-1.f, 1.f}) {
    for (float z : {-10.f, 0.f}) {
      lit(still(s, room, "WallLight", tr::meshes::box({0.12f, 5.f, 0.5f}), kLight,
                {side * 21.7f, floorY + 6.f, z}));
    }
  }
  // The game's name over the back wall, lettered in lamps.
  Skin name;
  // Low enough on the wall for the home screen's view to show it under the top bar.
  // Read from the room, looking down −z: the reader's right is −x.
  layText(name, "THREE ROADS", {0.f, floorY + 3.45f, -17.6f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f},
          1.1f);
  auto& sign = still(s, room, "NameSign", skinMesh(name), palette::kGold, {});
  lit(sign);
  still(s, room, "NameBoard", tr::meshes::box({16.f, 1.6f, 0.1f}), {0.08f, 0.09f, 0.11f, 1.f},
        {0.f, floorY + 3.45f, -17.68f});
}

// Tyres on their sides with their rims, one mesh of each a stack: at the room's distance the
// tread's blocks would cost vertices without showing.
void tyreStack(tr::Scene& s, tr::GameObject& room, tr::Vec3 at, int count) {
  Skin tyres, rims;
  for (int k = 0; k < count; ++k) {
    Skin one, hub;
    tyre(one, 0.36f, 0.28f, 14);
    rim(hub, 0.36f, 0.28f, 10);
    const tr::Vec3 p{0.f, 0.14f + 0.29f * static_cast<float>(k), 0.f};
    for (tr::Vec3& c : one.corners) c += p;
    for (tr::Vec3& c : hub.corners) c += p;
    tyres.append(one);
    rims.append(hub);
  }
  applyPaint(still(s, room, "Tyre", skinMesh(tyres, {}, 0.f, 50.f), {}, at).material, tyrePaint());
  applyPaint(still(s, room, "Hub", skinMesh(rims, {}, 0.f, 50.f), {}, at).material, rimPaint());
}

void cone(tr::Scene& s, tr::GameObject& room, tr::Vec3 at) {
  still(s, room, "ConeBase", tr::meshes::box({0.42f, 0.04f, 0.42f}), {0.1f, 0.1f, 0.1f, 1.f},
        at + tr::Vec3(0.f, 0.02f, 0.f));
  still(s, room, "Cone", tr::meshes::cone(0.17f, 0.7f, 14), palette::kWarm,
        at + tr::Vec3(0.f, 0.04f, 0.f));
  still(s, room, "ConeBand", tr::meshes::cylinder(0.105f, 0.09f, 14), {0.95f, 0.95f, 0.95f, 1.f},
        at + tr::Vec3(0.f, 0.36f, 0.f));
}

// A parts store with a roller door (the shed view), racking stacked with boxes (the fences), a
// gantry crane's beam on two legs (the bridge) and a red tool chest on a bench (the tools).
void setPieces(tr::Scene& s, tr::GameObject& room, float floorY) {
  const tr::Vec3 store{-15.f, floorY, -12.f};
  still(s, room, "Shed", tr::meshes::box({6.f, 4.f, 5.f}), {0.3f, 0.33f, 0.38f, 1.f},
        store + tr::Vec3(0.f, 2.f, 0.f));
  still(s, room, "ShedRoof", tr::meshes::box({6.4f, 0.25f, 5.4f}), kDarkSteel,
        store + tr::Vec3(0.f, 4.1f, 0.f));
  for (int k = 0; k < 9; ++k) {
    still(s, room, "DoorSlat", tr::meshes::box({3.6f, 0.06f, 0.06f}), kSteel,
          store + tr::Vec3(0.f, 0.3f + 0.35f * static_cast<float>(k), 2.52f));
  }
  still(s, room, "Door", tr::meshes::box({3.6f, 3.3f, 0.04f}), {0.55f, 0.57f, 0.6f, 1.f},
        store + tr::Vec3(0.f, 1.65f, 2.5f));
  lit(still(s, room, "DoorLamp", tr::meshes::box({1.2f, 0.12f, 0.2f}), kLight,
            store + tr::Vec3(0.f, 3.6f, 2.6f)));

  // Racking: uprights, three shelves, boxes of parts.
  const tr::Vec3 rack{16.f, floorY, -6.f};
  for (float z : {-6.f, -2.f, 2.f, 6.f}) {
    still(s, room, "FencePost", tr::meshes::box({0.12f, 4.2f, 0.12f}), palette::kWarm,
          rack + tr::Vec3(-0.6f, 2.1f, z));
    still(s, room, "FencePost", tr::meshes::box({0.12f, 4.2f, 0.12f}), palette::kWarm,
          rack + tr::Vec3(0.6f, 2.1f, z));
  }
  const tr::Vec4 boxes[] = {
      {0.62f, 0.48f, 0.3f, 1.f}, {0.2f, 0.35f, 0.6f, 1.f}, {0.7f, 0.2f, 0.18f, 1.f}};
  for (int shelf = 0; shelf < 3; ++shelf) {
    const float y = 0.3f + 1.35f * static_cast<float>(shelf);
    still(s, room, "FenceRail", tr::meshes::box({1.4f, 0.08f, 12.4f}), kDarkSteel,
          rack + tr::Vec3(0.f, y, 0.f));
    for (int k = 0; k < 5; ++k) {
      const float z = -5.f + 2.4f * static_cast<float>(k) + 0.3f * static_cast<float>(shelf % 2);
      const float h = 0.5f + 0.15f * static_cast<float>((k + shelf) % 3);
      still(s, room, "PartsBox", tr::meshes::box({1.f, h, 1.2f}),
            boxes[static_cast<std::size_t>((k + shelf) % 3)],
            rack + tr::Vec3(0.f, y + 0.04f + h / 2.f, z));
    }
  }

  // The gantry over the back of the room.
  const tr::Vec3 gantry{10.f, floorY, -13.f};
  still(s, room, "Bridge", tr::meshes::box({9.f, 0.5f, 0.5f}), palette::kGold,
        gantry + tr::Vec3(0.f, 4.5f, 0.f));
  for (float x : {-4.2f, 4.2f}) {
    still(s, room, "BridgePier", tr::meshes::box({0.4f, 4.5f, 0.4f}), palette::kGold,
          gantry + tr::Vec3(x, 2.25f, 0.f));
    still(s, room, "BridgeFoot", tr::meshes::box({0.5f, 0.15f, 2.4f}), kDarkSteel,
          gantry + tr::Vec3(x, 0.075f, 0.f));
  }
  still(s, room, "Hoist", tr::meshes::box({0.5f, 0.4f, 0.4f}), kDarkSteel,
        gantry + tr::Vec3(1.5f, 4.05f, 0.f));
  still(s, room, "HoistChain", tr::meshes::box({0.04f, 1.6f, 0.04f}), kSteel,
        gantry + tr::Vec3(1.5f, 3.05f, 0.f));

  // The bench and its tool chest with drawers.
  const tr::Vec3 bench{-16.f, floorY, 4.f};
  still(s, room, "Bench", tr::meshes::box({4.f, 0.12f, 1.4f}), {0.5f, 0.34f, 0.2f, 1.f},
        bench + tr::Vec3(0.f, 0.95f, 0.f));
  for (float x : {-1.85f, 1.85f}) {
    still(s, room, "BenchLeg", tr::meshes::box({0.1f, 0.9f, 1.2f}), kDarkSteel,
          bench + tr::Vec3(x, 0.45f, 0.f));
  }
  still(s, room, "Toolbox", tr::meshes::box({1.2f, 0.9f, 0.6f}), palette::kStop,
        bench + tr::Vec3(-0.8f, 1.46f, 0.f));
  for (int k = 0; k < 4; ++k) {
    still(s, room, "Drawer", tr::meshes::box({1.1f, 0.03f, 0.04f}), kSteel,
          bench + tr::Vec3(-0.8f, 1.15f + 0.2f * static_cast<float>(k), 0.31f));
  }
}

}  // namespace

void buildShowroom(tr::Scene& s, tr::GameObject& room, float floorY) {
  floorAndWalls(s, room, floorY);
  setPieces(s, room, floorY);
  for (float x : {-8.f, 8.f}) tyreStack(s, room, {x, floorY, -8.f}, 4);
  tyreStack(s, room, {-9.2f, floorY, -7.3f}, 2);
  for (tr::Vec3 at :
       {tr::Vec3(6.f, floorY, 5.f), tr::Vec3(-6.5f, floorY, 4.5f), tr::Vec3(7.f, floorY, -4.f)}) {
    cone(s, room, at);
  }
}

}  // namespace content
