/*
 * Assembles the driving scene around one GameSceneManager, which is created early because the
 * later builders fill its fields or read its level table. Results are handed forward: the controls
 * hang on the HUD's canvas, and the garage takes the HUD, the passenger lists and the track
 * actors. Level positions come from the loaded markers, with fixed fallbacks where a marker is
 * absent or malformed.
 */
#include "content/game_scene.h"

#include <cmath>

#include "content/driving_controls.h"
#include "content/game_scene_parts.h"
#include "content/placeholder_track.h"
#include "content/track_actors.h"
#include "content/visuals.h"
#include "level_play/game_scene_manager.h"
#include "platform/audio.h"
#include "run_state/level_rules.h"

namespace content {

namespace {

// Stand-in looks for the three environments beside the placeholder track: hills, a skyline,
// fields with hedges.
void buildEnvironmentScenery(tr::Scene& s, tr::GameObject& mountain, tr::GameObject& city,
                             tr::GameObject& country, float length) {
  const int rows = 24, columns = 8;
  std::vector<float> heights(static_cast<std::size_t>(rows * columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Column 0 stays flat at the roadside. Beyond it the ground climbs 6 per column with a wave
      // of at most 9; column 1 still stays above zero, as 9 * sin(0.7) is about 5.8.
      heights[static_cast<std::size_t>(r * columns + c)] =
          c == 0 ? 0.f : 6.f * c + 9.f * std::sin(r * 0.9f) * std::sin(c * 0.7f);
    }
  }
  // Rows run along the track, columns away from it, rising from the roadside.
  auto hills = tr::meshes::heightfield(heights, rows, columns, length / (rows - 1));
  for (float side : {-1.f, 1.f}) {
    // One mesh serves both sides: the half turn on the negative side keeps the flat edge towards
    // the track.
    tr::GameObject& h = prop(s, mountain, "Hills", hills, {0.42f, 0.52f, 0.36f, 1.f},
                             {side * 150.f, -0.6f, 0.f}, {0.f, side > 0 ? 0.f : 180.f, 0.f}, true);
    // The mesh takes a single spacing, 1400 / 23 or about 60.9 for 24 rows, so the width is
    // squeezed here without shortening the hills along the track.
    h.transform().setLocalScale({0.35f, 1.f, 1.f});
  }
  const tr::Vec4 facades[] = {{0.75f, 0.72f, 0.68f, 1.f},
                              {0.55f, 0.6f, 0.7f, 1.f},
                              {0.8f, 0.6f, 0.45f, 1.f},
                              {0.62f, 0.64f, 0.6f, 1.f}};
  int k = 0;
  for (float z = -length / 2.f + 30.f; z < length / 2.f - 30.f; z += 34.f) {
    for (float side : {-1.f, 1.f}) {
      // Heights vary but repeat on every run: k = 0, 1, 2, 3 gives 12, 19, 26, 33, within 12 to
      // 41. Since k also advances between sides, facing buildings differ.
      const float height = 12.f + static_cast<float>((k * 37) % 30);
      prop(s, city, "Building", tr::meshes::box({16.f, height, 22.f}), facades[k % 4],
           {side * 42.f, height / 2.f, z}, {}, true);
      ++k;
    }
  }
  // All bushes share this mesh, while each building needs its own because its height differs.
  auto bush = tr::meshes::sphere(2.2f, 6, 10);
  for (float z = -length / 2.f + 15.f; z < length / 2.f - 15.f; z += 18.f) {
    for (float side : {-1.f, 1.f}) {
      prop(s, country, "Bush", bush, {0.3f, 0.52f, 0.25f, 1.f}, {side * 30.f, 1.2f, z}, {}, true);
    }
  }
}

// Environments and traffic start switched off; the level switches one on.
void buildEnvironments(tr::Scene& scene, GameSceneManager& m, float trackLength) {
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
  // Reads the roots back from the manager, so it must follow the loop that sets them. The two
  // traffic roots get no children here.
  buildEnvironmentScenery(scene, *m.mountainEnvironment.get(), *m.cityEnvironment.get(),
                          *m.countryEnvironment.get(), trackLength);
}

// Both objects are left inactive with playOnAwake set, so a sound is started by switching its
// object on. Only the music loops.
void buildSounds(tr::Scene& scene, GameSceneManager& m) {
  tr::GameObject& music = scene.createObject("GameMusic");
  auto& musicSource = music.addComponent<tr::AudioSource>();
  musicSource.clip = "GameMusic";
  musicSource.loop = true;
  musicSource.playOnAwake = true;
  music.setActive(false);
  m.bg_music = &music;
  tr::GameObject& over = scene.createObject("GameOverSound");
  auto& overSource = over.addComponent<tr::AudioSource>();
  overSource.clip = "GameOver";
  overSource.playOnAwake = true;
  over.setActive(false);
  m.game_over_sound_obj = &over;
}

}  // namespace

void buildGameScene(tr::Scene& scene) {
  const float trackLength = 1400.f;
  buildPlaceholderTrack(scene, trackLength);
  const game_scene::SceneMarkers markers = game_scene::loadMarkers();

  tr::GameObject& managerObject = scene.createObject("GameSceneManager");
  auto& m = managerObject.addComponent<GameSceneManager>();
  // Must come before buildPassengers, which reads this table.
  m.levels = loadLevelTable();
  buildEnvironments(scene, m, trackLength);

  // The fallback start, 40 in from the track's negative end: z = -700 + 40 = -660.
  const tr::Vec3 nearEnd{0.f, 0.6f, -trackLength / 2.f + 40.f};
  game_scene::buildLevelMarkers(scene, m, markers, nearEnd);
  const game_scene::PassengerLists lists =
      game_scene::buildPassengers(scene, m.levels, markers, nearEnd);
  const game_scene::Hud hud = game_scene::buildHud(scene, managerObject, m);
  buildDrivingControls(scene, *hud.canvas, managerObject);
  buildSounds(scene, m);
  std::vector<LevelFrame> frames;
  for (int i = 0; i < LevelTable::kLevels; ++i) {
    // Null when the markers cover fewer levels than the table; both positions then use their
    // fallbacks.
    const auto* lm = static_cast<std::size_t>(i) < markers.levels.size()
                         ? &markers.levels[static_cast<std::size_t>(i)]
                         : nullptr;
    // A position counts only if it has exactly three numbers.
    const auto at = [](const std::vector<float>& v, tr::Vec3 fallback) {
      return v.size() == 3 ? tr::Vec3{v[0], v[1], v[2]} : fallback;
    };
    const tr::Vec3 start = lm ? at(lm->start, nearEnd) : nearEnd;
    LevelFrame frame;
    frame.start = start;
    // Without a usable destination the level ends 140 further along z than its start, so the
    // default start at -660 leads to -520.
    frame.destination = lm ? at(lm->destination, start + tr::Vec3(0.f, 0.f, 140.f))
                           : start + tr::Vec3(0.f, 0.f, 140.f);
    // One frame is added per level, in order, so a frame's index is its level's index.
    frames.push_back(std::move(frame));
  }
  const TrackActors actors = buildTrackActors(scene, managerObject, frames);
  game_scene::buildGarage(scene, managerObject, m, hud, lists, actors, nearEnd);
}

}  // namespace content
