#pragma once
// The pieces "GameScene" is built from, one file each: the per-level markers and passengers, the
// HUD with its panels, the garage's cars. Only game_scene*.cpp use this header.
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

class GameSceneManager;
struct LevelTable;

namespace content {
struct TrackActors;
}

namespace content::game_scene {

struct LevelMarkers {
  int level = 0;
  std::vector<float> start;
  std::vector<float> restart;
  std::vector<float> destination;
  static void describe(auto& v) {
    v.field("level", &LevelMarkers::level);
    v.field("start", &LevelMarkers::start);
    v.field("restart", &LevelMarkers::restart);
    v.field("destination", &LevelMarkers::destination);
  }
};

struct SceneMarkers {
  std::vector<LevelMarkers> levels;
  static void describe(auto& v) { v.field("levels", &SceneMarkers::levels); }
};

// assets/levels/game_scene.json; a fault is logged and every level starts at the near end.
SceneMarkers loadMarkers();

// The start, restart and destination of every level, its gate or bay, and the city guidance.
void buildLevelMarkers(tr::Scene& scene, GameSceneManager& m, const SceneMarkers& markers,
                       tr::Vec3 nearEnd);

// The lists the parking manager picks a passenger level's people, marker and bay from.
struct PassengerLists {
  tr::GameObject* passengers;
  tr::GameObject* secondPassengers;
  tr::GameObject* destinations;
  tr::GameObject* pickupBays;
};
PassengerLists buildPassengers(tr::Scene& scene, const LevelTable& table,
                               const SceneMarkers& markers, tr::Vec3 nearEnd);

// What of the HUD the cars are wired to.
struct Hud {
  tr::GameObject* canvas;
  tr::GameObject* timeManager;
  tr::GameObject* helpPanel;
  tr::GameObject* okButton;
  tr::GameObject* wrongTurnImage;
};
Hud buildHud(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m);

// The five cars of the garage and the one input that drives the chosen car.
void buildGarage(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m,
                 const Hud& hud, const PassengerLists& lists, const TrackActors& actors,
                 tr::Vec3 nearEnd);

}  // namespace content::game_scene
