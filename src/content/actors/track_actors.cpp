// SPDX-License-Identifier: MIT
#include "content/actors/track_actors.h"

#include "content/actors/actor_parts.h"
#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "track/game_over_controller.h"
#include "track/roll_stone.h"
#include "track/traffic_collision.h"

namespace content {

using namespace actor_parts;

TrackActors buildTrackActors(tr::Scene& scene, tr::GameObject& manager,
                             const std::vector<LevelFrame>& levels) {
  auto& m = *manager.getComponent<GameSceneManager>();
  TrackActors a;
  buildTraffic(scene, m, levels);
  buildLights(scene, m, levels);
  if (tr::GameObject* city = m.cityEnvironment.get()) buildCrossStreets(scene, *city, levels);
  buildHazards(scene, scene.createObject("Hazards"), a, levels);
  return a;
}

void equipPlayerCar(tr::Scene& scene, tr::GameObject& car, tr::GameObject& manager,
                    const TrackActors& a) {
  car.addComponent<GameOverController>().gameSceneManagerObj = &manager;
  car.addComponent<TrafficCollision>().gameSceneManagerObj = &manager;
  auto& hazards = car.addComponent<RollStone>();
  hazards.surprizeTriggerPosition = a.stoneTriggers;
  hazards.surprizeTriggerPositionTree = a.treeTriggers;
  hazards.surprizeTriggerPositionBus = a.busTriggers;
  hazards.surprizeStones = {a.stones};
  hazards.surprizeTree = {a.treeSpots};
  hazards.rollingBus = a.bus;
  hazards.busdestPoint = a.busDestination;
  // Traffic halts when this reaches a car's sensor; it is no bigger than the car, so a traffic
  // car's body never meets the player's before its sensor does.
  tr::GameObject& halt = scene.createObject("CarLevel", &car);
  halt.setTag("CarLevel");
  halt.transform().setLocalPosition({0.f, 0.8f, 0.f});
  trigger(halt, {1.8f, 1.4f, 4.3f});
}

}  // namespace content
