#include <cmath>

#include "content/game_scene_parts.h"
#include "content/placeholder_track.h"
#include "content/track_actors.h"
#include "content/ui_builder.h"
#include "content/visuals.h"
#include "level_play/game_scene_manager.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/render.h"
#include "run_state/level_rules.h"
#include "track/decorative_effects.h"

namespace content::game_scene {

namespace {

// The walk from the drop-off bay to the passenger's marker, sideways along x.
constexpr float kWalkToMarker = 3.5f;
// Where a passenger waits beside the pickup bay: 1.5 m from the side of a car stopped in it.
constexpr float kPassengerStand = 2.4f;

// The passenger levels by pickup set: set k's passengers, bay and marker are child k of the lists.
std::vector<const LevelRules*> passengerLevels(const LevelTable& table) {
  std::vector<const LevelRules*> bySet;
  for (const LevelRules& r : table.levels) {
    if (!r.passengers() || r.passengerSet < 0) continue;
    const auto set = static_cast<std::size_t>(r.passengerSet);
    if (bySet.size() <= set) bySet.resize(set + 1, nullptr);
    if (!bySet[set]) bySet[set] = &r;
  }
  return bySet;
}

// Four small triggers tagged <prefix>1 … <prefix>4 at the corners of a car-sized bay: a car
// stopped in the middle touches all four with its trigger volume.
void bay(tr::Scene& s, tr::GameObject* parent, const std::string& prefix, tr::Vec3 centre) {
  const tr::Vec3 corners[] = {
      {-0.8f, 0.f, 2.f}, {0.8f, 0.f, 2.f}, {-0.8f, 0.f, -2.f}, {0.8f, 0.f, -2.f}};
  for (int k = 0; k < 4; ++k) {
    const std::string name = prefix + std::to_string(k + 1);
    colliderBox(s, parent, name, name, centre + corners[k], {0.4f, 2.f, 0.4f}, true);
  }
}

tr::Vec3 point(const std::vector<float>& v, tr::Vec3 fallback) {
  return v.size() == 3 ? tr::Vec3{v[0], v[1], v[2]} : fallback;
}

// A list object with one inactive child per level.
tr::GameObject& levelList(tr::Scene& s, const char* name) {
  tr::GameObject& list = s.createObject(name);
  for (int i = 1; i <= LevelTable::kLevels; ++i) {
    s.createObject("Level" + std::to_string(i), &list).setActive(false);
  }
  return list;
}

struct MarkerMeshes {
  std::shared_ptr<const tr::Mesh> arrow = tr::meshes::cone(0.8f, 2.f, 12);
  std::shared_ptr<const tr::Mesh> gatePost = tr::meshes::box({0.5f, 5.f, 0.5f});
  std::shared_ptr<const tr::Mesh> gateBeam = tr::meshes::box({20.f, 0.6f, 0.5f});
};

// The finish gate the player drives through, or the bay the parking and passenger levels end in.
void levelEnd(tr::Scene& scene, tr::GameObject* set, const LevelRules& rules, tr::Vec3 destination,
              const MarkerMeshes& meshes) {
  if (rules.endsInBay()) {
    bay(scene, set, "ParkingTrigger", destination);
    return;
  }
  tr::GameObject& gate = colliderBox(scene, set, "Destination", "CheckPointLayer", destination,
                                     {20.f, 3.f, 2.f}, true);
  for (float x : {-10.f, 10.f}) {
    prop(scene, gate, "Post", meshes.gatePost, colours::kGate, {x, 1.f, 0.f});
  }
  prop(scene, gate, "Banner", meshes.gateBeam, colours::kGate, {0.f, 3.2f, 0.f})
      .getComponent<tr::MeshRenderer>()
      ->material.texture = "checker";
}

// Guidance: three arrows and three checkpoints between the start and the destination; the first
// of each is on, the others come on as the car passes the checkpoints.
void cityGuidance(tr::Scene& scene, tr::GameObject& arrows, tr::GameObject& city, tr::Vec3 start,
                  tr::Vec3 destination, const MarkerMeshes& meshes) {
  for (int k = 0; k < 3; ++k) {
    const tr::Vec3 at = start + (destination - start) * (0.25f * static_cast<float>(k + 1));
    tr::GameObject& arrow = scene.createObject("Arrow" + std::to_string(k), &arrows);
    arrow.transform().setPosition(at + tr::Vec3(0.f, 3.f, 0.f));
    arrow.transform().setEulerAngles({90.f, 0.f, 0.f});  // the cone points down the road
    show(arrow, meshes.arrow, colours::kArrow).material.emission = 1.f;
    arrow.setActive(k == 0);
    colliderBox(scene, &city, "CityCheckPoint" + std::to_string(k), "CityCheckPoints", at,
                {20.f, 3.f, 1.f}, true)
        .setActive(k == 0);
  }
  // A chase light runs along the level's arrows.
  auto& chase = arrows.addComponent<MatScript>();
  for (const auto& a : arrows.children()) chase.arrowList.emplace_back(a.get());
}

}  // namespace

SceneMarkers loadMarkers() {
  const char* file = "levels/game_scene.json";
  std::string error;
  SceneMarkers m;
  auto text = tr::readAsset(file, &error);
  if (text && !tr::readJson(*text, m, &error)) error = tr::assetPath(file).string() + ": " + error;
  if (!error.empty()) {
    tr::log::error(error + "; every level starts at the track's near end");
    m.levels.clear();
  }
  return m;
}

void buildLevelMarkers(tr::Scene& scene, GameSceneManager& m, const SceneMarkers& markers,
                       tr::Vec3 nearEnd) {
  m.checkPoints = &levelList(scene, "CheckPoints");
  m.initialPoints = &levelList(scene, "InitialPoints");
  m.restartingPoints = &levelList(scene, "RestartingPoints");
  m.arrowPoints = &levelList(scene, "ArrowPoints");
  m.cityCheckPoints = &levelList(scene, "CityCheckPoints");
  m.cityWrongPoints = &levelList(scene, "CityWrongPoints");
  const MarkerMeshes meshes;
  for (int i = 0; i < LevelTable::kLevels; ++i) {
    const LevelMarkers* lm = i < static_cast<int>(markers.levels.size())
                                 ? &markers.levels[static_cast<std::size_t>(i)]
                                 : nullptr;
    const tr::Vec3 start = lm ? point(lm->start, nearEnd) : nearEnd;
    const tr::Vec3 restart = lm ? point(lm->restart, start) : start;
    const tr::Vec3 destination = lm ? point(lm->destination, start) : start;
    auto index = static_cast<std::size_t>(i);
    scene.createObject("StartPoint", m.initialPoints->child(index)).transform().setPosition(start);
    scene.createObject("RestartPoint", m.restartingPoints->child(index))
        .transform()
        .setPosition(restart);
    tr::GameObject* set = m.checkPoints->child(index);
    const LevelRules& rules = m.levels.level(i + 1);
    levelEnd(scene, set, rules, destination, meshes);
    colliderBox(scene, set, "RestartTrigger", "RestartPointLayer", restart, {20.f, 3.f, 1.f}, true);
    if (rules.env() == Environment::City) {
      cityGuidance(scene, *m.arrowPoints->child(index), *m.cityCheckPoints->child(index), start,
                   destination, meshes);
    }
  }
}

PassengerLists buildPassengers(tr::Scene& scene, const LevelTable& table,
                               const SceneMarkers& markers, tr::Vec3 nearEnd) {
  // The passengers of the passenger levels, by pickup set: where they wait, their bay, and the
  // marker they walk to at the drop-off.
  tr::GameObject& passengers = scene.createObject("PassengerList");
  tr::GameObject& secondPassengers = scene.createObject("PassengerSecondList");
  tr::GameObject& destinations = scene.createObject("DestinationList");
  tr::GameObject& pickupBays = scene.createObject("ParkingList");
  for (const LevelRules* rules : passengerLevels(table)) {
    const auto at = static_cast<std::size_t>(rules ? rules->level - 1 : -1);
    const LevelMarkers* lm = rules && at < markers.levels.size() ? &markers.levels[at] : nullptr;
    const tr::Vec3 restart = lm ? point(lm->restart, nearEnd) : nearEnd;
    const tr::Vec3 destination = lm ? point(lm->destination, nearEnd) : nearEnd;
    // Each passenger waits about 1.5 m from the side the car stops with, facing it: the first on
    // the kerb side, the second across the road.
    const tr::Vec3 kerb{restart.x, 0.f, restart.z};
    const int look = rules ? rules->level : 0;
    for (tr::GameObject* list : {&passengers, &secondPassengers}) {
      const bool firstOne = list == &passengers;
      tr::GameObject& p = passengerFigure(scene, list, firstOne ? "Passenger" : "PassengerSecond",
                                          firstOne ? look % 3 : (look + 1) % 3);
      p.transform().setPosition(kerb +
                                tr::Vec3(firstOne ? kPassengerStand : -kPassengerStand, 0.f, 0.f));
      p.transform().setEulerAngles({0.f, firstOne ? 270.f : 90.f, 0.f});
      p.setActive(false);
    }
    tr::GameObject& marker = scene.createObject("PassengerDestination", &destinations);
    marker.transform().setPosition(destination + tr::Vec3(kWalkToMarker, 0.f, 0.f));
    marker.setActive(false);
    tr::GameObject& pickup = scene.createObject("PickupBay", &pickupBays);
    bay(scene, &pickup, "PickupTrigger", restart);
    pickup.setActive(false);
  }
  return {&passengers, &secondPassengers, &destinations, &pickupBays};
}

}  // namespace content::game_scene
