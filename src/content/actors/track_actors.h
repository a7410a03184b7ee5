// SPDX-License-Identifier: MIT
#pragma once
// The track's actors: passenger figures, traffic cars, light rigs at the crossings, the road
// hazards and the fuel pickups, and the components the player's car carries to meet them.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace content {

// A spot a level's data gives an actor group: where, and which way it faces.
struct ActorSpot {
  tr::Vec3 position{0.f};
  tr::Vec3 forward{0.f, 0.f, 1.f};
};

// A named group of a level's data for the actors: "TrafficSpawnPoints" and "TrafficRoutes",
// "LightRigs", "Bus" (its start and its stop, and its road), "Stone" (where it waits),
// "TreeSpots".
struct ActorGroup {
  std::string name;
  std::vector<ActorSpot> spots;
  std::vector<std::vector<tr::Vec3>> routes;  // in the right-hand lane, a few metres apart
};

// Where a level's actors stand: the level's start and destination, the player's route between
// them when the level has one (else a straight road), and the groups its data fills.
// A scene built from level data fills `route` with the level's waypoints, `groups` with its named
// groups (their spots and routes as laid) and `roadWidth` with its roads' width. Its row of the
// level table gives the hazard it hides and the groups of the traffic and light lists it uses.
struct LevelFrame {
  LevelFrame() = default;
  LevelFrame(tr::Vec3 from, tr::Vec3 to) : start(from), destination(to) {}

  tr::Vec3 start{0.f};
  tr::Vec3 destination{0.f, 0.f, 140.f};
  std::vector<tr::Vec3> route;
  std::vector<ActorGroup> groups;
  float roadWidth = 20.f;
  std::string hazard;     // "stone", "tree", "bus" or empty
  int trafficGroup = -1;  // its child of the traffic lists, or -1 on a level without traffic
  int lightGroup = -1;    // its child of the light rigs' list, or -1 on a level without lights

  const ActorGroup* group(const std::string& name) const {
    for (const ActorGroup& g : groups) {
      if (g.name == name) return &g;
    }
    return nullptr;
  }
};

// What the player's car needs to know of the actors.
struct TrackActors {
  tr::GameObject* stoneTriggers = nullptr;
  tr::GameObject* stones = nullptr;
  tr::GameObject* treeTriggers = nullptr;
  tr::GameObject* treeSpots = nullptr;
  tr::GameObject* busTriggers = nullptr;
  tr::GameObject* bus = nullptr;
  tr::GameObject* busDestination = nullptr;
};

// A traffic car, wheels on the ground at the origin, facing +z: `shape` 0 saloon, 1 hatchback,
// 2 van, 3 pickup, 4 taxi; `paint` one of the traffic colours.
tr::GameObject& trafficCar(tr::Scene& scene, tr::GameObject* parent, const std::string& name,
                           int shape, int paint);

// Builds every actor of the game scene for `levels` (index = "LevelNo" − 1) and wires the
// scene's lists and the controller's traffic and light roots.
TrackActors buildTrackActors(tr::Scene& scene, tr::GameObject& manager,
                             const std::vector<LevelFrame>& levels);

// The rule-break notice ("RED LIGHT!") under the HUD, with the failure zone it carries on the
// levels where a red light ends the run.
tr::GameObject& redLightNotice(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& manager);

// The failure rules, the hazards' switch and the volume that halts traffic, on a player car.
void equipPlayerCar(tr::Scene& scene, tr::GameObject& car, tr::GameObject& manager,
                    const TrackActors& actors);

}  // namespace content
