// SPDX-License-Identifier: MIT
#pragma once
// Where the autopilot learns a level's route. Behind an interface so the level data's own route
// accessor and the scene's markers can stand in for each other.
#include <optional>
#include <string>

#include "autopilot/route.h"
#include "platform/engine.h"

namespace autopilot {

class RouteSource {
 public:
  virtual ~RouteSource() = default;
  // The route of level `level` (1 … 30) in the loaded game scene; nullopt with the reason in
  // `whyNot` when the level has none the autopilot can drive.
  virtual std::optional<Route> route(tr::Engine& engine, int level, std::string* whyNot) const = 0;
};

// Reads the game scene's marker lists: the level's start point, its city checkpoints in order,
// and its destination gate or bay; the route runs straight between them.
class SceneMarkerRoutes : public RouteSource {
 public:
  std::optional<Route> route(tr::Engine& engine, int level, std::string* whyNot) const override;
};

// Reads the level content (content/level_content.h): the route's waypoints in the right-hand
// lane, past the gate, and the bays to stop in, in order.
class LevelDataRoutes : public RouteSource {
 public:
  std::optional<Route> route(tr::Engine& engine, int level, std::string* whyNot) const override;
};

}  // namespace autopilot
