// SPDX-License-Identifier: MIT
#include "content/test_track.h"
#include "content/collider_box.h"

#include "content/game_scene/driving_controls.h"
#include "content/game_scene/player_car.h"
#include "content/menus/ui_builder.h"
#include "content/road/placeholder_road.h"
#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "track/brakes_apply.h"
#include "track/player_car_rules.h"
#include "track/timer_start.h"

namespace content {

namespace {

tr::GameObject& block(tr::Scene& s, const std::string& name, const std::string& tag,
                      tr::Vec3 centre, tr::Vec3 size, bool trigger = false) {
  return colliderBox(s, nullptr, name, tag, centre, size, trigger);
}

}  // namespace

// Builds in dependency order: the road and obstacles, the manager, the car that takes the
// manager's object, then the HUD, whose pieces are handed to the car, camera and manager. The hand
// brake value is static, so it would otherwise carry over from an earlier scene.
void buildTestTrack(tr::Scene& scene) {
  // The scene controller's start-up resets the run state; the hand brake is the input's.
  tr::CarInput::handbrakevalue = 0.f;

  // A straight long enough to reach top speed, and a ramp far down the road.
  buildPlaceholderRoad(scene, 1200.f);
  // Tilted about its centre at y = 0: half its length, 6 m, times sin 10° is about 1 m, so the
  // near end dips below y = 0 and the far end rises towards +z.
  tr::GameObject& ramp = block(scene, "Ramp", "Road", {0.f, 0.f, 450.f}, {8.f, 1.f, 12.f});
  ramp.transform().setEulerAngles({-10.f, 0.f, 0.f});

  // Trigger boxes centred at z = 25, 31 and 37, short of the checkpoint volume at 60.
  for (int i = 0; i < 3; ++i) {
    block(scene, "FuelPickup" + std::to_string(i), "FuelObjectLayer",
          {0.f, 1.f, 25.f + 6.f * static_cast<float>(i)}, {1.5f, 1.5f, 1.5f}, true);
  }
  block(scene, "TestTrigger", "CheckPointLayer", {0.f, 1.5f, 60.f}, {20.f, 3.f, 2.f}, true);

  tr::GameObject& managerObject = scene.createObject("GameSceneManager");
  auto& manager = managerObject.addComponent<GameSceneManager>();
  manager.levels = loadLevelTable();
  // The saved spawn index picks the car, so the test track drives whichever one the prefs hold.
  PlayerCarParts car = buildPlayerCar(scene, "PlayerCar", tr::Prefs::getInt(pref::kCarSpawnIndex),
                                      {0.f, 0.8f, 0.f}, &managerObject);
  auto* controller = car.car->getComponent<tr::CarController>();
  manager.carList = {car.car};
  manager.inputStates = controller;
  manager.fuelClass = car.car->getComponent<tr::CarFuel>();
  manager.desktopInput = car.car->getComponent<tr::CarInput>();

  // Created inactive; TimerStart on the car holds the pointer to it. The pedal is copied from
  // manager.desktopInput, so this must stay after that field is set.
  tr::GameObject& timeManager = scene.createObject("TimeManager");
  timeManager.setActive(false);
  auto& timerStart = car.car->addComponent<TimerStart>();
  timerStart.timermanager = &timeManager;
  timerStart.pedal = manager.desktopInput;

  tr::GameObject& hud = canvas(scene, "Canvas");
  // Starts hidden, with its pointer given to the car's PlayerCarRules. That component must already
  // be on the car, as the lookup result is used directly.
  tr::GameObject& warning =
      element(scene, hud, "WrongTurnImage", {0.5f, 0.8f}, {0.f, 0.f}, {500.f, 120.f});
  warning.addComponent<tr::Image>().color = {0.9f, 0.1f, 0.1f, 0.9f};
  warning.setActive(false);
  car.car->getComponent<PlayerCarRules>()->wrongturnImage = &warning;

  tr::GameObject& help = element(scene, hud, "HelpPanel", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 600.f});
  auto& helpImage = help.addComponent<tr::Image>();
  helpImage.color = {0.f, 0.f, 0.f, 0.7f};
  helpImage.sprite = "rounded";
  tr::Button& ok = button(scene, help, "OkayButton", {0.5f, 0.f}, {0.f, 80.f}, {240.f, 100.f},
                          {0.2f, 0.7f, 0.3f, 1.f});
  ok.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  label(scene, ok.gameObject(), "OkayText", {0.5f, 0.5f}, {0.f, 0.f}, {240.f, 100.f}, "OK");
  // The click calls the manager's method, so GameSceneManager must already be on managerObject.
  ok.bind(managerObject, &GameSceneManager::helppanalshowornot);
  // Only the button starts hidden; the panel around it stays active. The camera is given both.
  ok.gameObject().setActive(false);
  manager.helpPanal = &help;
  auto* chase = car.camera->getComponent<tr::CarCamera>();
  chase->isHelpPanaltrue = &help;
  chase->OkayButton = &ok.gameObject();

  tr::GameObject& timerButton =
      element(scene, hud, "TimerBtn", {0.5f, 1.f}, {0.f, -80.f}, {300.f, 100.f});
  auto& timerImage = timerButton.addComponent<tr::Image>();
  timerImage.color = {0.1f, 0.1f, 0.1f, 0.8f};
  timerImage.sprite = "rounded";
  label(scene, timerButton, "TimerText", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 100.f}, "00:00");

  // By now the manager has its car, inputs and help panel, so the controls are built against a
  // manager with those fields set.
  buildDrivingControls(scene, hud, managerObject);
}

}  // namespace content
