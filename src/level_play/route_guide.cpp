// SPDX-License-Identifier: MIT
#include "level_play/route_guide.h"

#include <cmath>
#include <cstdio>

#include "level_play/game_scene_manager.h"
#include "run_state/run_state.h"

// Writes the metres left to the destination after finding the player's car and its nearest
// waypoint. The car is cached in car_ and looked up again through the scene manager's list once
// the cached one is gone or inactive. Each late update hands the car's position to progress_, and
// the waypoint it returns is where the sum of the remaining legs starts.
tr::GameObject* RouteGuide::playerCar() {
  if (tr::GameObject* c = car_.get(); c && c->activeInHierarchy()) return c;
  tr::GameObject* managerObject = engine().find("GameSceneManager");
  auto* manager = managerObject ? managerObject->getComponent<GameSceneManager>() : nullptr;
  if (!manager) return nullptr;
  for (const tr::ObjectRef& c : manager->carList) {
    if (c.get() && c.get()->activeInHierarchy()) {
      car_ = c.get();
      return c.get();
    }
  }
  return nullptr;
}

void RouteGuide::lateUpdate() {
  tr::GameObject* car = playerCar();
  const bool over = runState().levelcompleted || runState().progressbutton;
  const bool show = car && route.size() >= 2 && !over;
  if (tr::Text* t = distanceText.get()) {
    if (!show) t->text = "";
  }
  if (!show) return;
  const tr::Vec3 at = car->transform().position();
  // Driving back along the route makes the distance grow again.
  const int n = static_cast<int>(route.size());
  passed = progress_.follow(route, at);
  // The straight line to the nearest waypoint comes first, then each leg after it: 3 m from the
  // third of five waypoints spaced 10 m apart gives 3 + 10 + 10 = 23 m.
  float left = glm::distance(at, route[static_cast<std::size_t>(passed)]);
  for (int i = passed; i + 1 < n; ++i) {
    left +=
        glm::distance(route[static_cast<std::size_t>(i)], route[static_cast<std::size_t>(i + 1)]);
  }
  if (tr::Text* t = distanceText.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(left)));
    t->text = buf;
  }
}
