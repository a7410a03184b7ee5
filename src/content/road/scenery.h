// SPDX-License-Identifier: MIT
#pragma once
// The props of an environment, placed by seeded rules: the same track data gives the same
// trees, rocks, fences, lamps, houses and parked cars every time. Town blocks fill the spaces
// between a city's streets with pavements and buildings.
#include "content/road/road_data.h"
#include "content/road/road_meshes.h"
#include "content/road/terrain.h"

namespace content {

// Spots to keep clear of props: the level's starts, bays and gates.
struct SceneryContext {
  const Track& track;
  const Terrain& terrain;
  const RoadIndex& roads;
  Palette& palette;
  MeshBuilder& solids;        // what the car collides with (houses, buildings)
  MeshBuilder& viewBlockers;  // what only the chase camera's view meets (trunks, rocks)
};

void placeScenery(const SceneryContext& c);
void buildCityBlocks(const SceneryContext& c);

}  // namespace content
