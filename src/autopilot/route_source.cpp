// SPDX-License-Identifier: MIT
#include "autopilot/route_source.h"

#include <string>

#include "content/level_content.h"
#include "run_state/run_state.h"

namespace autopilot {

namespace {

// How far the route reaches past a gate, so the car drives through it rather than to it.
constexpr float kThroughGate = 30.f;

// Levels count from 1 and children from 0, so level 1 reads child 0. The level must be at least 1,
// since 0 would wrap round to a huge index in the cast.
tr::GameObject* levelChild(tr::Engine& engine, const char* list, int level) {
  tr::GameObject* l = engine.findAny(list);
  return l ? l->child(static_cast<std::size_t>(level - 1)) : nullptr;
}

// The middle of the level's pickup bay, if it has one: its set's child of the bay list.
std::optional<tr::Vec3> pickupBay(tr::Engine& engine) {
  // The rules come from the run state and not from a level number, so the bay found is that of the
  // level the run state holds.
  const LevelRules& rules = runState().level;
  if (!rules.passengers()) return std::nullopt;
  tr::GameObject* bays = engine.findAny("ParkingList");
  // The set number is checked before the cast, because a negative one would become a huge index.
  tr::GameObject* bay = bays && rules.passengerSet >= 0
                            ? bays->child(static_cast<std::size_t>(rules.passengerSet))
                            : nullptr;
  if (!bay) return std::nullopt;
  tr::Vec3 sum(0.f);
  int corners = 0;
  for (int k = 1; k <= 4; ++k) {
    if (tr::GameObject* c = bay->findChild("PickupTrigger" + std::to_string(k))) {
      sum += c->transform().position();
      ++corners;
    }
  }
  // The sum is divided by a fixed 4, so a bay with a corner missing counts as no bay rather than
  // giving a middle that is off.
  if (corners != 4) return std::nullopt;
  return sum / 4.f;
}

}  // namespace

// Builds the waypoints strictly in driving order: start, city checkpoints, then either a gate and
// a point beyond it, or a bay with its optional pickup before it. A gate adds no stop, so the car
// drives through it.
std::optional<Route> SceneMarkerRoutes::route(tr::Engine& engine, int level,
                                              std::string* whyNot) const {
  auto fail = [&](std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return std::nullopt;
  };
  tr::GameObject* starts = levelChild(engine, "InitialPoints", level);
  tr::GameObject* set = levelChild(engine, "CheckPoints", level);
  if (!starts || starts->children().empty() || !set) {
    return fail("the scene has no start point or checkpoint set for level " +
                std::to_string(level));
  }
  Route r;
  r.waypoints.push_back(starts->children().front()->transform().position());
  if (tr::GameObject* city = levelChild(engine, "CityCheckPoints", level)) {
    for (const auto& c : city->children()) r.waypoints.push_back(c->transform().position());
  }
  if (tr::GameObject* gate = set->findChild("Destination")) {
    const tr::Vec3 at = gate->transform().position();
    r.waypoints.push_back(at);
    // The start is already in the list, so there are at least two waypoints here and size() - 2 is
    // the one before the gate. With that one at z = 100 and the gate at z = 150, the extra point
    // lands at z = 180.
    const tr::Vec3 on = at - r.waypoints[r.waypoints.size() - 2];
    const float len = glm::length(tr::Vec3(on.x, 0.f, on.z));
    // A gate on top of the previous waypoint gives no direction and would divide by zero, so the
    // route then ends at the gate itself.
    if (len > 0.1f) r.waypoints.push_back(at + tr::Vec3(on.x, 0.f, on.z) / len * kThroughGate);
  } else {
    // A bay: four corner triggers, the car stops at their middle.
    tr::Vec3 sum(0.f);
    int corners = 0;
    for (int k = 1; k <= 4; ++k) {
      if (tr::GameObject* c = set->findChild("ParkingTrigger" + std::to_string(k))) {
        sum += c->transform().position();
        ++corners;
      }
    }
    if (corners != 4) return fail("level " + std::to_string(level) + " has no destination");
    const tr::Vec3 centre = sum / 4.f;
    // A passenger level stops at its pickup bay first, on the way.
    if (auto pickup = pickupBay(engine)) {
      const tr::Vec3 from = r.waypoints.front();
      // The pickup goes in before the first waypoint that is at least as far from the start in a
      // straight line: with checkpoints 40 m and 90 m away, a pickup at 60 m goes between them.
      // The search begins after the start so that the start stays first.
      auto it = r.waypoints.begin() + 1;
      while (it != r.waypoints.end() && glm::distance(*it, from) < glm::distance(*pickup, from)) {
        ++it;
      }
      r.waypoints.insert(it, *pickup);
      // The pickup is listed before the parking bay because StopPlanner looks for each stop from
      // the previous one onwards.
      r.stops.push_back({StopPlace::Kind::Pickup, *pickup});
    }
    r.waypoints.push_back(centre);
    // Measured from the start, not from the last checkpoint: a bay 200 m from the start puts the
    // final point 20 m beyond it.
    const tr::Vec3 on = centre - r.waypoints.front();
    r.waypoints.push_back(centre + on * 0.1f);  // the path reaches just past the bay
    r.stops.push_back({StopPlace::Kind::Parking, centre});
  }
  r.authored = false;
  return r;
}

// Copies the level's own waypoints and turns its bays into stops in the same order; the engine is
// not needed.
std::optional<Route> LevelDataRoutes::route(tr::Engine&, int level, std::string* whyNot) const {
  const content::LevelContent* l = content::LevelCatalogue::shared().level(level);
  // An unknown level and an unplayable one both end here, but only the second has a problem text
  // to pass on.
  if (!l || !l->playable()) {
    if (whyNot) {
      *whyNot = l ? "level " + std::to_string(level) + ": " + l->problem
                  : "there is no level " + std::to_string(level);
    }
    return std::nullopt;
  }
  Route r;
  r.waypoints = l->route;
  for (const content::Bay& b : l->bays) {
    // A bay that is neither a pickup nor a drop-off is treated as parking.
    const StopPlace::Kind kind = b.kind == content::BayKind::Pickup    ? StopPlace::Kind::Pickup
                                 : b.kind == content::BayKind::Dropoff ? StopPlace::Kind::DropOff
                                                                       : StopPlace::Kind::Parking;
    r.stops.push_back({kind, b.spot.position});
  }
  // Without a final bay to halt in, the route is carried on past its last waypoint along the
  // destination's forward direction. A pickup as the last bay still counts as driving on. The
  // route must have at least one waypoint here.
  if (l->bays.empty() || l->bays.back().kind == content::BayKind::Pickup) {
    r.waypoints.push_back(l->route.back() + l->destination.forward * kThroughGate);
  }
  r.authored = true;
  return r;
}

}  // namespace autopilot
