// SPDX-License-Identifier: MIT
#include "content/game_scene/game_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/actors/actor_sounds.h"
#include "content/actors/track_actors.h"
#include "content/game_scene/driving_controls.h"
#include "content/game_scene/game_scene_parts.h"
#include "content/game_scene/ghost_look.h"
#include "content/level_content.h"
#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "content/road/environments.h"
#include "level_play/game_scene_manager.h"
#include "level_play/replay_recorder.h"
#include "level_play/rev_counter.h"
#include "level_play/speedometer.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/level_rules.h"
#include "run_state/pref_keys.h"
#include "track/car_recovery.h"

namespace content {

namespace {

// Putting the car back on the road: the watcher with the level's route, the fade over the whole
// HUD (the panels' canvas stays above it, so a pause menu opened meanwhile shows clear) and the
// control under the headlights.
void buildCarRecovery(tr::Scene& scene, const game_scene::Hud& hud, tr::GameObject& managerObject,
                      const LevelContent* level) {
  tr::GameObject& watcher = scene.createObject("CarRecovery");
  auto& recovery = watcher.addComponent<CarRecovery>();
  recovery.gameSceneManagerObj = &managerObject;
  // Route, start position and start direction are set together or not at all. A null or unplayable
  // level, or another mode, leaves all three at the component's defaults.
  if (tr::Prefs::getInt(pref::kMode) == 2 && level && level->playable()) {
    recovery.route = level->route;
    recovery.startPosition = level->start.position;
    recovery.startForward = level->start.forward;
  }
  // The button hangs on the touch layer, so it shows and hides with the other touch controls,
  // while the fade below hangs on the canvas and does not depend on that layer.
  tr::Button& reset = button(scene, *hud.touchControls, "RecoverBtn", {1.f, 1.f}, {-90.f, -230.f},
                             {120.f, 100.f}, {0.08f, 0.09f, 0.12f, 0.55f});
  reset.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  reset.bind(watcher, &CarRecovery::recoverBtnAction);
  label(scene, reset.gameObject(), "RecoverLabel", {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 100.f},
        "RESET")
      .fontSize = 24.f;
  // Starts clear and inactive, and takes no raycasts, so that the controls beneath still get their
  // touches while it is showing.
  tr::GameObject& dark = menu::fill(scene, *hud.canvas, "RecoveryFade", {0.f, 0.f, 0.f, 0.f});
  auto& image = *dark.getComponent<tr::Image>();
  image.raycastTarget = false;
  recovery.fade = &image;
  dark.setActive(false);
}

// Where level n's actors stand, and which of them it has (its row of the level table says).
LevelFrame levelFrame(const LevelRules& row, int n) {
  // A level that is absent or unplayable keeps the default frame, without route or groups, but
  // still gets its hazard and group numbers from the row, so the caller has a frame for every
  // level.
  LevelFrame frame;
  if (const LevelContent* l = LevelCatalogue::shared().level(n); l && l->playable()) {
    frame = LevelFrame(l->start.position, l->destination.position);
    frame.route = l->route;
    frame.roadWidth = l->destinationWidth;
    for (const Group& g : l->groups) {
      ActorGroup group{g.name, {}, g.routes};
      for (const Spot& s : g.spots) group.spots.push_back({s.position, s.forward});
      frame.groups.push_back(std::move(group));
    }
  }
  frame.hazard = row.hazard;
  // −1 stands for no group: a row with trafficCars off gives −1 whatever its trafficGroup holds,
  // and the lights follow the same rule.
  frame.trafficGroup = row.trafficCars ? row.trafficGroup : -1;
  frame.lightGroup = row.trafficLights ? row.lightGroup : -1;
  return frame;
}

// The speed beside the countdown, the engine's revs as a row of lights under it and the gear
// beside it: clear of the car and of the road ahead.
void speedReadout(tr::Scene& scene, tr::GameObject& hud, const std::vector<tr::ObjectRef>& cars) {
  const auto box = [&](const char* name, tr::Vec2 position, tr::Vec2 size) -> tr::GameObject& {
    tr::GameObject& o = element(scene, hud, name, {0.5f, 1.f}, position, size);
    auto& back = o.addComponent<tr::Image>();
    back.color = {0.1f, 0.1f, 0.1f, 0.8f};
    back.sprite = "rounded";
    back.raycastTarget = false;
    return o;
  };
  tr::GameObject& speedBox = box("SpeedBox", {290.f, -80.f}, {240.f, 100.f});
  // Raised 12 above the middle to leave the lower part of the box to the rev lights, which sit 28
  // below it.
  tr::Text& speed =
      label(scene, speedBox, "SpeedText", {0.5f, 0.5f}, {0.f, 12.f}, {240.f, 64.f}, "0 km/h");
  auto& meter = speedBox.addComponent<Speedometer>();
  meter.carList = cars;
  meter.speedText = &speed;

  auto& revs = speedBox.addComponent<RevCounter>();
  revs.carList = cars;
  constexpr int kLights = 10;
  constexpr float kPitch = 20.f;
  for (int k = 0; k < kLights; ++k) {
    // Centres the row on the box: light 0 lands at (0 − 4.5) × 20 = −90 and light 9 at +90, with
    // gaps of 5 between lights 15 wide. The divisor must stay a float, since 9 / 2 in integers is
    // 4 and would shift the row by 10.
    const float x = (static_cast<float>(k) - (kLights - 1) / 2.f) * kPitch;
    tr::GameObject& light = element(scene, speedBox, "RevLight" + std::to_string(k), {0.5f, 0.5f},
                                    {x, -28.f}, {15.f, 14.f});
    auto& image = light.addComponent<tr::Image>();
    image.color = RevCounter::lightColour(k, kLights, false);
    image.raycastTarget = false;
    // Added in step with k, so the list runs from left to right.
    revs.lights.emplace_back(&image);
  }
  tr::GameObject& gearBox = box("GearBox", {470.f, -80.f}, {100.f, 100.f});
  tr::Text& gear = label(scene, gearBox, "GearText", {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f}, "1");
  gear.fontSize = 58.f;
  // The gear has a box of its own, but its text is driven by the RevCounter on the speed box.
  revs.gearText = &gear;
}

}  // namespace

// Builds the scene in order of dependence: the manager and its level table, the surroundings and
// markers, the HUD, the controls, the track actors, the garage, and last the readouts and
// recovery. Later steps use objects and results of earlier ones, so check what a step reads before
// moving it.
void buildGameScene(tr::Scene& scene) {
  const LevelCatalogue& levels = LevelCatalogue::shared();
  tr::GameObject& managerObject = scene.createObject("GameSceneManager");
  // First of all, so that it sees the run's store before any start-up writes to it.
  auto& recorder = managerObject.addComponent<ReplayRecorder>();
  auto& m = managerObject.addComponent<GameSceneManager>();
  // Filled before anything else is built, because the environments, the markers and the actor
  // frames below all read this table.
  m.levels = levelTable();

  const BuiltEnvironment built = buildEnvironments(scene, m, m.levels, levels);
  const game_scene::PassengerLists lists =
      game_scene::buildLevelMarkers(scene, m, m.levels, levels);
  const int levelNo = tr::Prefs::getInt(pref::kLevelNo);
  // Null when the catalogue has no such level. An unplayable level is only logged, and the build
  // carries on, so code below must cope with both cases.
  const LevelContent* level = levels.level(levelNo);
  if (level && !level->playable()) {
    tr::log::error("GameScene: level " + std::to_string(levelNo) +
                   " cannot be started: " + level->problem);
  }
  // 0.6 above the level's start: a start at (10, 0, 5) gives (10, 0.6, 5). Without a playable
  // level the same height over the origin serves.
  const tr::Vec3 parking = level && level->playable()
                               ? level->start.position + tr::Vec3(0.f, 0.6f, 0.f)
                               : tr::Vec3(0.f, 0.6f, 0.f);
  const game_scene::Hud hud = game_scene::buildHud(scene, managerObject, m);
  // The recorder was added before the HUD existed, so its links can only be completed here.
  recorder.timer = hud.timeManager;
  recorder.gameSceneManagerObj = &managerObject;
  game_scene::ghostSwitch(scene, m, buildGhostCar(scene, *hud.timeManager));
  game_scene::buildRouteHud(scene, hud, managerObject, level,
                            level ? levels.track(level->environment) : nullptr);
  buildDrivingControls(scene, *hud.touchControls, managerObject);
  placeSounds(scene, m, built.environment);
  // The track actors stand on each level's route and its groups.
  std::vector<LevelFrame> frames;
  // Levels count from 1 and each adds exactly one frame, so level n is always at index n − 1.
  for (int n = 1; n <= m.levels.count(); ++n) frames.push_back(levelFrame(m.levels.level(n), n));
  const TrackActors actors = buildTrackActors(scene, managerObject, frames);
  game_scene::buildGarage(scene, managerObject, m, hud, lists, actors, parking,
                          built.fogEnd + 40.f);
  // Hands over the car list as it stands at this point, so the call must stay after whatever fills
  // m.carList.
  speedReadout(scene, *hud.canvas, m.carList);
  buildCarRecovery(scene, hud, managerObject, level);
}

}  // namespace content
