// SPDX-License-Identifier: MIT
#include "content/road/environments.h"

#include "content/road/placeholder_road.h"
#include "content/road/road_builder.h"
#include "level_play/game_scene_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"

namespace content {

BuiltEnvironment buildEnvironments(tr::Scene& scene, GameSceneManager& m, const LevelTable& table,
                                   const LevelCatalogue& levels) {
  // Each name is paired with the manager's member it fills. This loop has to come first, because
  // the parent below is read back from those members.
  for (auto [name, field] :
       {std::pair{"MountainEnvironment", &GameSceneManager::mountainEnvironment},
        std::pair{"CityEnvironment", &GameSceneManager::cityEnvironment},
        std::pair{"CountryEnvironment", &GameSceneManager::countryEnvironment},
        std::pair{"TrafficCars", &GameSceneManager::trafficCars},
        std::pair{"TrafficLights", &GameSceneManager::trafficLights}}) {
    tr::GameObject& o = scene.createObject(name);
    o.setActive(false);
    m.*field = &o;
  }
  BuiltEnvironment built;
  built.environment =
      table.forRun(tr::Prefs::getInt(pref::kLevelNo), tr::Prefs::getInt(pref::kMode)).env();
  // Anything but City or Country falls through to the mountain object.
  tr::GameObject* parent = built.environment == Environment::City ? m.cityEnvironment.get()
                           : built.environment == Environment::Country
                               ? m.countryEnvironment.get()
                               : m.mountainEnvironment.get();
  built.track = levels.track(built.environment);
  // Without a track, the result keeps its null track and its default fogEnd of 900. The strip goes
  // into the scene itself, not under the switched-off parent, so it does not depend on which
  // environment is switched on later.
  if (!built.track) {
    tr::log::error(std::string("GameScene: the ") + environmentName(built.environment) +
                   " track is not available; the level is driven on the stand-in strip");
    buildPlaceholderRoad(scene, 1400.f);
    return built;
  }
  buildTrack(scene, *parent, *built.track);
  built.fogEnd = built.track->def.light.fogEnd;
  return built;
}

}  // namespace content
