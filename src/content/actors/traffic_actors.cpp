// SPDX-License-Identifier: MIT
#include "content/actors/actor_parts.h"

#include "content/road/placeholder_road.h"
#include "content/visuals.h"
#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/traffic_cars.h"

namespace content::actor_parts {

namespace {

constexpr int kCarsPerLevel = 4;
// The cross street's loop about the current track's crossing.
constexpr float kLoopHalfLength = 32.f;

struct LoopPoint {
  float x, z;    // frame coordinates
  tr::Vec3 dir;  // heading of the leg that starts here, in frame axes
};

// The cross street's loop: out along the first direction's lane, a U-turn, back along the
// second direction's lane, a U-turn.
std::vector<LoopPoint> crossLoop() {
  const float h = kLoopHalfLength, z1 = kCrossingAlong - kLane, z2 = kCrossingAlong + kLane;
  return {{-h, z1, {1.f, 0.f, 0.f}},
          {h, z1, {0.f, 0.f, 1.f}},
          {h, z2, {-1.f, 0.f, 0.f}},
          {-h, z2, {0.f, 0.f, -1.f}}};
}

// One traffic car's plan on one level: where it starts, how fast, the loop it drives.
struct CarPlan {
  tr::Vec3 at{0.f};
  tr::Quat heading = tr::math::identity();
  float speed = 8.9f;  // carried on the spawn marker's x scale
  std::vector<std::pair<tr::Vec3, tr::Quat>> loop;
};

constexpr float kSpeeds[] = {8.9f, 7.9f, 9.9f, 8.9f};

// Waypoints along `points`, each facing the next.
void addLeg(std::vector<std::pair<tr::Vec3, tr::Quat>>& loop, const std::vector<tr::Vec3>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The last point faces on from the one before it (in this leg or the loop so far).
    const tr::Vec3 before = i > 0 ? points[i - 1] : loop.empty() ? points[i] : loop.back().first;
    const tr::Vec3 next = i + 1 < points.size() ? points[i + 1] : points[i] * 2.f - before;
    const tr::Vec3 d = flat(next - points[i]);
    loop.emplace_back(points[i], glm::length(d) > 1e-4f ? tr::math::lookRotation(glm::normalize(d))
                                                        : tr::math::identity());
  }
}

// The level's cars from its data: each drives its road out in the right-hand lane and back in the
// other, so its route loops.
std::vector<CarPlan> plannedCars(const LevelFrame& l) {
  std::vector<CarPlan> cars;
  const ActorGroup* spawns = l.group("TrafficSpawnPoints");
  const ActorGroup* routes = l.group("TrafficRoutes");
  if (!spawns || !routes) return cars;
  for (std::size_t k = 0; k < spawns->spots.size() && k < routes->routes.size(); ++k) {
    const std::vector<tr::Vec3>& out = routes->routes[k];
    if (out.size() < 2) continue;
    CarPlan c;
    c.at = spawns->spots[k].position;
    c.heading = tr::math::lookRotation(glm::normalize(flat(spawns->spots[k].forward)));
    c.speed = kSpeeds[k % std::size(kSpeeds)];
    std::vector<tr::Vec3> back;
    for (std::size_t i = out.size(); i-- > 0;) {
      const tr::Vec3 d = flat(out[std::min(i + 1, out.size() - 1)] - out[i > 0 ? i - 1 : 0]);
      const tr::Vec3 right =
          glm::length(d) > 1e-4f ? tr::Vec3(d.z, 0.f, -d.x) / glm::length(d) : tr::Vec3(0.f);
      back.push_back(out[i] - right * (l.roadWidth / 2.f));
    }
    addLeg(c.loop, {out.begin() + 1, out.end()});
    addLeg(c.loop, back);
    addLeg(c.loop, {out.front()});
    cars.push_back(std::move(c));
  }
  return cars;
}

// The cars on the current track's cross street, when the level's data gives none.
std::vector<CarPlan> crossStreetCars(const LevelFrame& l) {
  const Frame f = frameOf(l);
  const std::vector<LoopPoint> loop = crossLoop();
  constexpr float kShares[kCarsPerLevel] = {0.05f, 0.3f, 0.55f, 0.8f};
  std::vector<float> legs;
  float total = 0.f;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const LoopPoint& a = loop[i];
    const LoopPoint& b = loop[(i + 1) % loop.size()];
    legs.push_back(std::hypot(b.x - a.x, b.z - a.z));
    total += legs.back();
  }
  std::vector<CarPlan> cars;
  for (int k = 0; k < kCarsPerLevel; ++k) {
    float d = kShares[k] * total;
    std::size_t leg = 0;
    while (d > legs[leg]) d -= legs[leg++];
    const LoopPoint& a = loop[leg];
    const LoopPoint& b = loop[(leg + 1) % loop.size()];
    const float t = d / legs[leg];
    CarPlan c;
    c.at = f.at(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t);
    c.heading = f.facing(a.dir);
    c.speed = kSpeeds[k];
    for (std::size_t w = 0; w < loop.size(); ++w) {
      const LoopPoint& p = loop[(leg + 1 + w) % loop.size()];
      c.loop.emplace_back(f.at(p.x, p.z), f.facing(p.dir));
    }
    cars.push_back(std::move(c));
  }
  return cars;
}

bool hasTrafficData(const std::vector<GroupLevel>& levels) {
  for (const GroupLevel& l : levels) {
    if (l.frame.group("TrafficRoutes")) return true;
  }
  return false;
}

}  // namespace

void buildTraffic(tr::Scene& s, GameSceneManager& m, const std::vector<LevelFrame>& frames) {
  tr::GameObject& root = *m.trafficCars.get();
  tr::GameObject& spawns = s.createObject("TrafficSpawnPoints", &root);
  tr::GameObject& routes = s.createObject("TrafficRoutes", &root);
  const std::vector<GroupLevel> levels = levelsByGroup(frames, &LevelFrame::trafficGroup);
  const bool fromData = hasTrafficData(levels);
  std::vector<std::vector<CarPlan>> plans;
  std::size_t cars = 0;
  for (const GroupLevel& l : levels) {
    plans.push_back(fromData ? plannedCars(l.frame) : crossStreetCars(l.frame));
    cars = std::max(cars, plans.back().size());
  }
  for (std::size_t g = 0; g < plans.size(); ++g) {
    const std::string name = "Level" + std::to_string(levels[g].level);
    tr::GameObject& spawnGroup = s.createObject(name, &spawns);
    tr::GameObject& routeGroup = s.createObject(name, &routes);
    for (std::size_t k = 0; k < cars; ++k) {
      const std::string n = std::to_string(k);
      tr::GameObject& route = s.createObject("Route" + n, &routeGroup);
      if (k < plans[g].size()) {
        const CarPlan& c = plans[g][k];
        tr::GameObject& spawn = marker(s, spawnGroup, "Spawn" + n, c.at, c.heading);
        spawn.transform().setLocalScale({c.speed, 1.f, 1.f});  // the speed rides on the x scale
        std::size_t w = 0;
        for (const auto& [at, heading] : c.loop) {
          marker(s, route, "Waypoint" + std::to_string(w++), at, heading);
        }
      } else {
        // A level with fewer cars: the others wait out of sight, on a route of one spot.
        const tr::Vec3 away{10.f * static_cast<float>(k), -500.f, 0.f};
        marker(s, spawnGroup, "Spawn" + n, away).transform().setLocalScale({1.f, 1.f, 1.f});
        marker(s, route, "Waypoint0", away);
      }
    }
  }
  for (std::size_t k = 0; k < cars; ++k) {
    const int i = static_cast<int>(k);
    tr::GameObject& car = trafficCar(s, &root, "TrafficCar" + std::to_string(k), i, i + 1);
    auto& move = car.addComponent<CarMove>();
    move.initialPosition = &spawns;
    move.dest_ = &routes;
    move.carIndex = i;
    move.helppanal = m.helpPanal;
  }
}

void buildCrossStreets(tr::Scene& s, tr::GameObject& city, const std::vector<LevelFrame>& frames) {
  const std::vector<GroupLevel> levels = levelsByGroup(frames, &LevelFrame::trafficGroup);
  if (hasTrafficData(levels)) return;  // the levels' own streets carry the traffic
  for (const GroupLevel& l : levels) {
    if (l.level == 0) continue;
    const Frame f = frameOf(l.frame);
    tr::GameObject& street = s.createObject("CrossStreet" + std::to_string(l.level), &city);
    street.transform().setPosition(f.at(0.f, kCrossingAlong));
    street.transform().setRotation(f.facing({0.f, 0.f, 1.f}));
    const float width = 2.f * kLoopHalfLength + 10.f;
    tr::GameObject& surface = prop(s, street, "Asphalt", tr::meshes::box({width, 0.04f, 14.f}),
                                   {0.36f, 0.37f, 0.4f, 1.f}, {0.f, 0.01f, 0.f}, {}, true);
    surface.setTag("Road");
    surface.addComponent<tr::Collider>({.shape = tr::BoxShape{{width, 0.04f, 14.f}}});
    prop(s, street, "CentreLine", tr::meshes::box({width, 0.01f, 0.2f}), colours::kWhite,
         {0.f, 0.035f, 0.f}, {}, true);
  }
}

}  // namespace content::actor_parts
