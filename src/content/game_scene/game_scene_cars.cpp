// SPDX-License-Identifier: MIT
#include "content/actors/track_actors.h"
#include "content/game_scene/game_scene_parts.h"
#include "content/game_scene/player_car.h"
#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run_state/pref_keys.h"
#include "track/parking_manager.h"
#include "track/player_car_rules.h"
#include "track/timer_start.h"

namespace content::game_scene {

// Builds five cars in one loop and wires each to the run's shared objects: the manager, the HUD's
// panels and the passenger lists. The HUD and the level markers must be built first, since their
// objects are handed in here, and m.throlleBtnObj is read as it stands at the call. Every car ends
// inactive and is appended to m.carList, which the single input component then receives.
void buildGarage(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m,
                 const Hud& hud, const PassengerLists& lists, const TrackActors& actors,
                 tr::Vec3 parking, float farClip) {
  // The five cars of the garage, in its order; the start-up activates the chosen one, and one
  // input component with a vehicle changer drives it.
  tr::GameObject& inputObject = scene.createObject("VehicleInput");
  auto& input = inputObject.addComponent<tr::CarInput>();
  input.vehicleChanger = true;
  input.carIndexKey = pref::kCarSpawnIndex;
  m.desktopInput = &input;
  // The accelerator is the countdown-start control.
  auto& timerStart = inputObject.addComponent<TimerStart>();
  timerStart.timermanager = hud.timeManager;
  timerStart.pedal = &input;
  for (int i = 0; i < 5; ++i) {
    PlayerCarParts parts =
        buildPlayerCar(scene, "Car" + std::to_string(i), i, parking, &managerObject, false);
    // Dereferenced unchecked: buildPlayerCar must have put PlayerCarRules on the car and CarCamera
    // on its camera.
    auto& rules = *parts.car->getComponent<PlayerCarRules>();
    rules.wrongturnImage = hud.wrongTurnImage;
    rules.throlleBtnObj = m.throlleBtnObj;
    auto& chase = *parts.camera->getComponent<tr::CarCamera>();
    chase.isHelpPanaltrue = hud.helpPanel;
    chase.OkayButton = hud.okButton;
    chase.distance = 4.5f;
    // Nothing past the fog is drawn.
    if (auto* lens = parts.camera->getComponent<tr::Camera>()) lens->farClip = farClip;
    parts.car->findChild("CarTrigger")->addComponent<CheckPointManager>();
    auto& pickup = parts.car->addComponent<parkingManager>();
    pickup.gameSceneManagerObj = &managerObject;
    // Child k of all four lists belongs to the same passenger set, so they must come from one
    // PassengerLists.
    pickup.passengerList = lists.passengers;
    pickup.passengerSecondList = lists.secondPassengers;
    pickup.destinationList = lists.destinations;
    pickup.parkingList = lists.pickupBays;
    equipPlayerCar(scene, *parts.car, managerObject, actors);
    parts.car->setActive(false);
    m.carList.emplace_back(parts.car);
  }
  // Must follow the loop: before it, m.carList does not yet hold the five cars.
  input.carList = m.carList;
}

}  // namespace content::game_scene
