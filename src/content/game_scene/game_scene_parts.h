// SPDX-License-Identifier: MIT
#pragma once
// The pieces "GameScene" is built from, one file each: the per-level markers and passengers, the
// HUD with its panels, the garage's cars (the environments are environments.h). Only
// game_scene*.cpp use this header.
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

class GameSceneManager;
class GhostCar;
struct LevelTable;
namespace content {
class LevelCatalogue;
struct LevelContent;
struct Track;
}  // namespace content

namespace content {
struct TrackActors;
}

namespace content::game_scene {

// The lists the parking manager picks a passenger level's people, marker and bay from.
struct PassengerLists {
  tr::GameObject* passengers;
  tr::GameObject* secondPassengers;
  tr::GameObject* destinations;
  tr::GameObject* pickupBays;
};

// Every level's lists, built from the level content: its checkpoint set (the gate or the bay
// it ends in, restart points, fuel, and the named groups the track actors fill), start and
// restart points, city arrows and checkpoints and wrong-way markers; and the passengers of
// the pickup levels, by pickup set, with their bays and the markers they walk to.
PassengerLists buildLevelMarkers(tr::Scene& scene, GameSceneManager& m, const LevelTable& table,
                                 const LevelCatalogue& levels);

// The pause menu's switch of the best run's ghost.
void ghostSwitch(tr::Scene& scene, GameSceneManager& m, GhostCar& ghost);

// What of the HUD the cars are wired to.
struct Hud {
  tr::GameObject* canvas;
  tr::GameObject* touchControls;  // the phone's controls, filling the canvas
  tr::GameObject* timeManager;
  tr::GameObject* helpPanel;
  tr::GameObject* okButton;
  tr::GameObject* wrongTurnImage;
};
Hud buildHud(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m);

// The way to go, in a timed level (free rides have no route): the distance left under the clock,
// a map of the route at the top right, and "TURN BACK" after a while driven against the route.
void buildRouteHud(tr::Scene& scene, const Hud& hud, tr::GameObject& managerObject,
                   const LevelContent* level, const Track* track);

// The five cars of the garage and the one input that drives the chosen car.
// They wait at `parking` (the level's start) and see as far as `farClip`.
void buildGarage(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m,
                 const Hud& hud, const PassengerLists& lists, const TrackActors& actors,
                 tr::Vec3 parking, float farClip);

}  // namespace content::game_scene
