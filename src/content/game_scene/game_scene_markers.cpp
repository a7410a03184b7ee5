// SPDX-License-Identifier: MIT
#include "content/collider_box.h"
#include "content/game_scene/game_scene_parts.h"
#include "content/game_scene/passenger_figure.h"
#include "content/game_scene/route_signs.h"
#include "content/level_content.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "content/actors/track_actors.h"
#include "content/road/placeholder_road.h"
#include "content/road/road_meshes.h"
#include "content/visuals.h"
#include "level_play/game_scene_manager.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "track/decorative_effects.h"

namespace content::game_scene {

void bayTriggers(tr::Scene& scene, tr::GameObject* parent, const std::string& prefix, Spot bay);

namespace {
constexpr float kCarHeight = 0.6f;  // the car is placed this far above the road
// Where a passenger waits beside the pickup bay: 1.5 m from the side of a car stopped in it.
constexpr float kPassengerStand = 2.4f;

float yawOf(tr::Vec3 forward) {
  return std::atan2(forward.x, forward.z) * 180.f / 3.14159265f;
}

// A list object with one inactive child per level.
tr::GameObject& levelList(tr::Scene& s, const char* name, int levels) {
  tr::GameObject& list = s.createObject(name);
  for (int i = 1; i <= levels; ++i) {
    s.createObject("Level" + std::to_string(i), &list).setActive(false);
  }
  return list;
}

tr::GameObject& placed(tr::Scene& s, tr::GameObject* parent, const std::string& name, Spot at) {
  tr::GameObject& o = s.createObject(name, parent);
  o.transform().setPosition(at.position);
  o.transform().setEulerAngles({0.f, yawOf(at.forward), 0.f});
  return o;
}

// A trigger across the road at a spot, turned with it.
tr::GameObject& across(tr::Scene& s, tr::GameObject* parent, const std::string& name,
                       const std::string& tag, Spot at, tr::Vec3 size, int layer = 0) {
  tr::GameObject& o = placed(s, parent, name, at);
  o.setTag(tag);
  o.setLayer(layer);
  o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}, .isTrigger = true});
  return o;
}

struct Looks {
  std::shared_ptr<const tr::Mesh> post = tr::meshes::box({0.5f, 5.f, 0.5f});
  std::shared_ptr<const tr::Mesh> arrow;
  std::shared_ptr<const tr::Mesh> can = tr::meshes::box({0.7f, 0.9f, 0.45f});
  Looks() {
    MeshBuilder a;  // a shaft and a flat head pointing along +Z
    a.box({0.f, 0.f, -0.6f}, {0.35f, 0.18f, 0.9f});
    const tr::Vec3 l{-0.9f, 0.f, 0.3f}, r{0.9f, 0.f, 0.3f}, tip{0.f, 0.f, 1.6f};
    const tr::Vec3 h{0.f, 0.18f, 0.f};
    const tr::Vec3 up{0.f, 1.f, 0.f};
    const auto t0 = a.vertex(l + h, up), t1 = a.vertex(tip + h, up), t2 = a.vertex(r + h, up);
    a.tri(t0, t1, t2);
    const auto b0 = a.vertex(l - h, -up), b1 = a.vertex(r - h, -up), b2 = a.vertex(tip - h, -up);
    a.tri(b0, b1, b2);
    a.quad(l - h, tip - h, tip + h, l + h);
    a.quad(tip - h, r - h, r + h, tip + h);
    a.quad(r - h, l - h, l + h, r + h);
    arrow = a.mesh();
  }
};

void gate(tr::Scene& s, tr::GameObject* set, const LevelContent& l, const Looks& looks) {
  const float width = l.destinationWidth + 2.f;
  tr::GameObject& g =
      across(s, set, "Destination", "CheckPointLayer",
             {l.destination.position + tr::Vec3(0.f, 1.5f, 0.f), l.destination.forward},
             {width, 3.f, 2.f});
  // The finish the player drives through: two posts, a chequered banner and a glowing curtain.
  for (float x : {-width / 2.f, width / 2.f}) {
    prop(s, g, "Post", looks.post, colours::kGate, {x, 1.f, 0.f});
    prop(s, g, "Glow", tr::meshes::box({0.7f, 0.5f, 0.7f}), {1.f, 0.85f, 0.3f, 1.f}, {x, 3.7f, 0.f})
        .getComponent<tr::MeshRenderer>()
        ->material.emission = 1.f;
  }
  // The banner's chequers run along it, as a finish banner's do.
  tr::GameObject& banner =
      prop(s, g, "Banner", tr::meshes::box({width, 0.9f, 0.4f}), colours::kGate, {0.f, 3.3f, 0.f});
  banner.getComponent<tr::MeshRenderer>()->material.texture = "checker";
  banner.addComponent<OffsetScript>().ScrollX = 0.35f;
  if (l.environment == Environment::City) {
    // In the city a lit sign over the finish drifts from colour to colour.
    tr::GameObject& sign = prop(s, g, "Sign", tr::meshes::box({width * 0.5f, 0.7f, 0.2f}),
                                {1.f, 0.85f, 0.3f, 1.f}, {0.f, 4.2f, 0.f});
    sign.getComponent<tr::MeshRenderer>()->material.emission = 1.f;
    sign.addComponent<MatScript1>().arrowList = {&sign};
  }
  auto& curtain = *prop(s, g, "Curtain", tr::meshes::box({width - 0.5f, 4.f, 0.05f}),
                        {1.f, 0.85f, 0.3f, 0.22f}, {0.f, 0.5f, 0.f})
                       .getComponent<tr::MeshRenderer>();
  curtain.material.emission = 1.f;
  curtain.castShadows = false;
}

// A painted bay: its outline on the road and a tinted fill, then the triggers.
// The triggers go under `triggers`, on their own: the bay rules count that object's children.
void bay(tr::Scene& s, tr::GameObject* parent, tr::GameObject* triggers, const std::string& prefix,
         Spot at, tr::Vec4 tint) {
  tr::GameObject& b = placed(s, parent, prefix + "Bay", at);
  MeshBuilder lines;
  const float w = 1.5f, d = 3.6f, t = 0.09f, y = 0.04f;
  lines.box({-w, y, 0.f}, {t, 0.01f, d});
  lines.box({w, y, 0.f}, {t, 0.01f, d});
  lines.box({0.f, y, -d}, {w, 0.01f, t});
  lines.box({0.f, y, d}, {w, 0.01f, t});
  auto& outline = show(s.createObject("Outline", &b), lines.mesh(), colours::kWhite);
  outline.castShadows = false;
  MeshBuilder fill;
  fill.box({0.f, 0.03f, 0.f}, {w - t, 0.005f, d - t});
  auto& f = show(s.createObject("Fill", &b), fill.mesh(), tint);
  f.castShadows = false;
  bayTriggers(s, triggers, prefix, at);
}

// A passenger waiting `stand` metres to the right of the bay's middle, facing it; `look` picks
// clothes and skin.
tr::GameObject& passenger(tr::Scene& s, tr::GameObject& list, const char* name, Spot bay,
                          float stand, int look) {
  tr::GameObject& p = passengerFigure(s, &list, name, look);
  const tr::Vec3 side = Road::right(bay.forward);
  p.transform().setPosition(bay.position + side * stand);
  p.transform().setEulerAngles({0.f, yawOf(-side * stand), 0.f});
  p.setActive(false);
  return p;
}

tr::GameObject* checkPointsOf(GameSceneManager& m, int level) {
  return m.checkPoints.get()->child(static_cast<std::size_t>(level - 1));
}

Spot offset(Spot s, float right, float ahead = 0.f) {
  s.position += Road::right(s.forward) * right + s.forward * ahead;
  return s;
}
}  // namespace

// Four small triggers tagged <prefix>1 … <prefix>4 inside a painted bay: a car stopped with
// its middle within 0.8 m sideways and 1.3 m lengthways of the bay's middle touches all four.
void bayTriggers(tr::Scene& scene, tr::GameObject* parent, const std::string& prefix, Spot bay) {
  const tr::Vec3 corners[] = {
      {-0.4f, 0.f, 1.2f}, {0.4f, 0.f, 1.2f}, {-0.4f, 0.f, -1.2f}, {0.4f, 0.f, -1.2f}};
  const tr::Vec3 right = Road::right(bay.forward);
  for (int k = 0; k < 4; ++k) {
    const std::string name = prefix + std::to_string(k + 1);
    const tr::Vec3 at = bay.position + right * corners[k].x + bay.forward * corners[k].z;
    tr::GameObject& o = colliderBox(scene, parent, name, name, at + tr::Vec3(0.f, 1.f, 0.f),
                                    {0.4f, 2.f, 0.4f}, true);
    o.transform().setEulerAngles({0.f, yawOf(bay.forward), 0.f});
  }
}

// The wrong-way markers: the plain box's skin over the "Sidewall" one (the physics' thinnest),
// the "Sidewall" box's depth, and how far both keep from a spot where the car stops.
constexpr float kSkin = 0.002f;
constexpr float kBackDepth = 0.5f;
constexpr float kMarkerClearOfStops = 15.f;

namespace {

// The per-level lists the markers of each level go under.
struct LevelLists {
  tr::GameObject& checkPoints;
  tr::GameObject& initialPoints;
  tr::GameObject& restartingPoints;
};

LevelLists levelLists(tr::Scene& scene, GameSceneManager& m, int levels) {
  tr::GameObject& checkPoints = levelList(scene, "CheckPoints", levels);
  tr::GameObject& initialPoints = levelList(scene, "InitialPoints", levels);
  tr::GameObject& restartingPoints = levelList(scene, "RestartingPoints", levels);
  m.checkPoints = &checkPoints;
  m.initialPoints = &initialPoints;
  m.restartingPoints = &restartingPoints;
  m.arrowPoints = &levelList(scene, "ArrowPoints", levels);
  m.cityCheckPoints = &levelList(scene, "CityCheckPoints", levels);
  m.cityWrongPoints = &levelList(scene, "CityWrongPoints", levels);
  return {checkPoints, initialPoints, restartingPoints};
}

PassengerLists passengerLists(tr::Scene& scene) {
  PassengerLists lists;
  lists.passengers = &scene.createObject("PassengerList");
  lists.secondPassengers = &scene.createObject("PassengerSecondList");
  lists.destinations = &scene.createObject("DestinationList");
  lists.pickupBays = &scene.createObject("ParkingList");
  return lists;
}

// The goal: a gate, or the bay the level ends in.
void goal(tr::Scene& scene, tr::GameObject* set, const LevelContent& l, const Looks& looks) {
  const Bay* last = l.bays.empty() ? nullptr : &l.bays.back();
  if (last && last->kind != BayKind::Pickup) {
    const tr::Vec4 tint = last->kind == BayKind::Parking ? tr::Vec4(0.2f, 0.45f, 0.95f, 0.45f)
                                                         : tr::Vec4(0.25f, 0.85f, 0.35f, 0.45f);
    bay(scene, set, set, "ParkingTrigger", last->spot, tint);
  } else {
    gate(scene, set, l, looks);
  }
}

void restartTriggers(tr::Scene& scene, tr::GameObject* set, const LevelContent& l,
                     const Looks& looks) {
  for (std::size_t k = 0; k < l.restarts.size(); ++k) {
    tr::GameObject& r =
        across(scene, set, "RestartTrigger" + std::to_string(k), "RestartPointLayer",
               {l.restarts[k].position + tr::Vec3(0.f, 1.5f, 0.f), l.restarts[k].forward},
               {l.destinationWidth + 4.f, 3.f, 1.f});
    // Two blue beacons at the road's edges mark the restart point.
    for (float x : {-(l.destinationWidth / 2.f + 1.f), l.destinationWidth / 2.f + 1.f}) {
      tr::GameObject& beacon =
          prop(scene, r, "Beacon", looks.post, {0.25f, 0.55f, 1.f, 1.f}, {x, -0.1f, 0.f});
      beacon.transform().setLocalScale({0.5f, 0.6f, 0.5f});
      beacon.getComponent<tr::MeshRenderer>()->material.emission = 0.4f;
    }
  }
}

void fuelPickups(tr::Scene& scene, tr::GameObject* set, const LevelContent& l, const Looks& looks) {
  for (std::size_t k = 0; k < l.fuel.size(); ++k) {
    tr::GameObject& f =
        colliderBox(scene, set, "FuelPickup" + std::to_string(k), "FuelObjectLayer",
                    l.fuel[k].position + tr::Vec3(0.f, 1.f, 0.f), {3.f, 2.f, 3.f}, true);
    prop(scene, f, "Can", looks.can, {0.9f, 0.18f, 0.12f, 1.f}, {0.f, -0.3f, 0.f})
        .getComponent<tr::MeshRenderer>()
        ->material.emission = 0.35f;
  }
}

// The groups the track actors fill, empty but placed: spots and routes of waypoints.
void actorGroups(tr::Scene& scene, tr::GameObject* set, const LevelContent& l) {
  tr::GameObject& groups = scene.createObject("Groups", set);
  for (const Group& g : l.groups) {
    tr::GameObject& group = scene.createObject(g.name, &groups);
    for (std::size_t k = 0; k < g.spots.size(); ++k) {
      placed(scene, &group, "Spot" + std::to_string(k), g.spots[k]);
    }
    for (std::size_t k = 0; k < g.routes.size(); ++k) {
      tr::GameObject& route = scene.createObject("Route" + std::to_string(k), &group);
      for (std::size_t w = 0; w < g.routes[k].size(); w += 3) {
        scene.createObject("Waypoint", &route).transform().setPosition(g.routes[k][w]);
      }
    }
  }
}

// Guidance: an arrow over each checkpoint pointing the way; the first of each is on, the
// others come on as the car passes the checkpoints.
void cityGuidance(tr::Scene& scene, tr::GameObject* arrows, tr::GameObject* city,
                  const LevelContent& l, const Looks& looks) {
  for (std::size_t k = 0; k < l.checks.size(); ++k) {
    const Spot c = l.checks[k];
    tr::GameObject& arrow = placed(scene, arrows, "Arrow" + std::to_string(k),
                                   {c.position + tr::Vec3(0.f, 4.f, 0.f), c.forward});
    auto& look = show(arrow, looks.arrow, colours::kArrow);
    look.material.emission = 1.f;
    arrow.setActive(k == 0);
    across(scene, city, "CityCheckPoint" + std::to_string(k), "CityCheckPoints",
           {c.position + tr::Vec3(0.f, 1.5f, 0.f), c.forward}, {l.destinationWidth + 4.f, 3.f, 1.f})
        .setActive(k == 0);
  }
  auto& chase = arrows->addComponent<MatScript>();
  for (const auto& a : arrows->children()) chase.arrowList.emplace_back(a);
}

// Where the car stops (the bays, the restart points), by square cells as wide as the clearance
// the markers keep: a spot is near a stop only if one is in its own cell or the eight around it,
// so each look is the same few whatever the number of stops.
class StopGrid {
 public:
  explicit StopGrid(const LevelContent& l) {
    for (const Bay& b : l.bays) add(b.spot.position);
    for (const Spot& r : l.restarts) add(r.position);
  }
  bool near(tr::Vec3 p) const {
    const auto [cx, cz] = cell(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dz = -1; dz <= 1; ++dz) {
        auto it = cells_.find(key(cx + dx, cz + dz));
        if (it == cells_.end()) continue;
        for (const tr::Vec3& q : it->second) {
          if (glm::distance(q, p) < kMarkerClearOfStops) return true;
        }
      }
    }
    return false;
  }

 private:
  static std::pair<std::int64_t, std::int64_t> cell(tr::Vec3 p) {
    return {static_cast<std::int64_t>(std::floor(p.x / kMarkerClearOfStops)),
            static_cast<std::int64_t>(std::floor(p.z / kMarkerClearOfStops))};
  }
  static std::int64_t key(std::int64_t x, std::int64_t z) { return x * 1000003 + z; }
  void add(tr::Vec3 p) {
    const auto [cx, cz] = cell(p);
    cells_[key(cx, cz)].push_back(p);
  }
  std::unordered_map<std::int64_t, std::vector<tr::Vec3>> cells_;
};

// One-way: facing back along the route, the probe meets a "Sidewall" marker first; facing on,
// a plain one. The probe does not see a marker its origin is inside, so the plain one is a box
// 2 mm larger than the "Sidewall" one on every side but the far end, where the "Sidewall" face
// stands out: from behind, from the sides or at a slant the plain box is met first, and a car
// driving on has the "Sidewall" one first ahead only with its middle in the 2 mm skin, never
// for more than a step at speed. No marker stands where the car stops (a bay, a restart
// point), lest it wait there on the edge.
void wrongWayMarkers(tr::Scene& scene, tr::GameObject* wrong, const LevelContent& l,
                     int wrongPath) {
  const StopGrid stops(l);
  auto nearAStop = [&](const Spot& s) { return stops.near(s.position); };
  for (float at = 40.f; at < l.length - 20.f; at += 150.f) {
    float clear = at;
    while (clear < l.length - 20.f && nearAStop(l.along(clear))) clear += 5.f;
    if (clear >= l.length - 20.f) continue;
    const Spot s = l.along(clear);
    const Spot centre = offset(s, -l.destinationWidth / 4.f);
    const tr::Vec3 back{l.destinationWidth + 6.f, 4.f, kBackDepth};
    const tr::Vec3 middle = centre.position + tr::Vec3(0.f, back.y / 2.f, 0.f);
    across(scene, wrong, "WrongWayAhead", "WrongTurn",
           {middle + s.forward * (kBackDepth / 2.f - kSkin), s.forward},
           back + tr::Vec3(2.f * kSkin, 2.f * kSkin, 0.f), wrongPath);
    across(scene, wrong, "WrongWayBack", "Sidewall",
           {middle + s.forward * (kBackDepth / 2.f), s.forward}, back, wrongPath);
  }
}

// A playable level's markers, under child `index` of each per-level list.
void levelMarkers(tr::Scene& scene, GameSceneManager& m, const LevelLists& lists,
                  const LevelContent& l, const Track* track, std::size_t index, const Looks& looks,
                  int wrongPath) {
  const tr::Vec3 up{0.f, kCarHeight, 0.f};
  tr::GameObject* set = lists.checkPoints.child(index);
  placed(scene, lists.initialPoints.child(index), "StartPoint",
         {l.start.position + up, l.start.forward});
  placed(scene, lists.restartingPoints.child(index), "RestartPoint",
         {l.restarts.front().position + up, l.restarts.front().forward});
  goal(scene, set, l, looks);
  restartTriggers(scene, set, l, looks);
  fuelPickups(scene, set, l, looks);
  actorGroups(scene, set, l);
  if (track) buildRouteSigns(scene, *set, l, *track);
  if (l.environment == Environment::City) {
    cityGuidance(scene, m.arrowPoints->child(index), m.cityCheckPoints->child(index), l, looks);
    wrongWayMarkers(scene, m.cityWrongPoints->child(index), l, wrongPath);
  }
}

// The passenger levels by pickup set: set k's passengers, bay and marker are child k of the
// lists; the first playable level of a set fills it.
void notePassengerSet(std::vector<const LevelContent*>& sets, const LevelContent& l,
                      const LevelRules& rules) {
  if (!rules.passengers() || rules.passengerSet < 0) return;
  const auto k = static_cast<std::size_t>(rules.passengerSet);
  if (sets.size() <= k) sets.resize(k + 1, nullptr);
  if (!sets[k] && l.playable()) sets[k] = &l;
}

// A set no playable level fills keeps its place, so the later sets keep theirs.
void missingPassengerSet(tr::Scene& scene, const PassengerLists& lists) {
  for (tr::GameObject* list :
       {lists.passengers, lists.secondPassengers, lists.destinations, lists.pickupBays}) {
    scene.createObject("Missing", list).setActive(false);
  }
}

void passengerSet(tr::Scene& scene, GameSceneManager& m, const PassengerLists& lists,
                  const LevelContent& l) {
  const Bay* last = l.bays.empty() ? nullptr : &l.bays.back();
  // Pickup: the passengers wait on the pavement beside the pickup bay; at the drop-off they
  // walk to a marker on the kerb a little ahead of the bay.
  const Bay* pickup = nullptr;
  for (const Bay& b : l.bays) {
    if (b.kind == BayKind::Pickup && !pickup) pickup = &b;
  }
  // Each passenger waits 1.5 m from the side of the car stopped in the bay, facing it: the
  // first on the kerb side, the second across the road.
  const Spot wait = pickup ? pickup->spot : offset(l.start, 0.f, 20.f);
  passenger(scene, *lists.passengers, "Passenger", wait, kPassengerStand, l.level % 3);
  passenger(scene, *lists.secondPassengers, "PassengerSecond", wait, -kPassengerStand,
            (l.level + 1) % 3);
  const Spot drop = last ? last->spot : l.destination;
  tr::GameObject& marker =
      placed(scene, lists.destinations, "PassengerDestination", offset(drop, 2.4f, 1.2f));
  marker.setActive(false);
  tr::GameObject& pickupBay = scene.createObject("PickupBay", lists.pickupBays);
  if (pickup) {
    // Painted with the level's markers; its triggers come on with the pickup.
    bay(scene, checkPointsOf(m, l.level), &pickupBay, "PickupTrigger", pickup->spot,
        {0.95f, 0.8f, 0.15f, 0.45f});
  }
  pickupBay.setActive(false);
}

}  // namespace

PassengerLists buildLevelMarkers(tr::Scene& scene, GameSceneManager& m, const LevelTable& table,
                                 const LevelCatalogue& levels) {
  const Looks looks;
  const LevelLists perLevel = levelLists(scene, m, table.count());
  const int wrongPath = tr::PhysicsLayers::byName("WrongPath");
  const PassengerLists lists = passengerLists(scene);
  std::vector<const LevelContent*> passengerSets;
  for (int n = 1; n <= table.count(); ++n) {
    const LevelContent* l = levels.level(n);
    if (!l) continue;
    notePassengerSet(passengerSets, *l, table.level(n));
    // An unplayable level's lists stay empty: the start-up places nothing.
    if (!l->playable()) continue;
    levelMarkers(scene, m, perLevel, *l, levels.track(l->environment),
                 static_cast<std::size_t>(n - 1), looks, wrongPath);
  }
  for (const LevelContent* p : passengerSets) {
    if (p) {
      passengerSet(scene, m, lists, *p);
    } else {
      missingPassengerSet(scene, lists);
    }
  }
  return lists;
}

}  // namespace content::game_scene
