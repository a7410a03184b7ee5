#include "level_play/route_guide.h"

#include <cmath>
#include <cstdio>

#include "level_play/game_scene_manager.h"
#include "run_state/run_state.h"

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
  tr::GameObject* a = arrow.get();
  tr::GameObject* car = playerCar();
  const bool over = runState().levelcompleted || runState().progressbutton;
  const bool show = a && car && route.size() >= 2 && !over;
  if (a && a->activeSelf() != show) a->setActive(show);
  if (tr::Text* t = distanceText.get()) {
    if (!show) t->text = "";
  }
  if (!show) return;
  const tr::Vec3 at = car->transform().position();
  // Progress only moves on, and only as far as the next few waypoints, so a route that
  // passes near itself does not skip ahead.
  const int n = static_cast<int>(route.size());
  int best = passed;
  float bestDistance = glm::distance(at, route[static_cast<std::size_t>(passed)]);
  for (int i = passed + 1; i < std::min(n, passed + 12); ++i) {
    const float d = glm::distance(at, route[static_cast<std::size_t>(i)]);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  passed = best;
  float ahead = 0.f;
  int target = passed;
  while (target + 1 < n && ahead < lookAhead) {
    ahead += glm::distance(route[static_cast<std::size_t>(target)],
                           route[static_cast<std::size_t>(target + 1)]);
    ++target;
  }
  float left = bestDistance;
  for (int i = passed; i + 1 < n; ++i) {
    left +=
        glm::distance(route[static_cast<std::size_t>(i)], route[static_cast<std::size_t>(i + 1)]);
  }
  tr::Vec3 forward = car->transform().forward();
  forward.y = 0.f;
  if (glm::length(forward) < 1e-4f) forward = {0.f, 0.f, 1.f};
  forward = glm::normalize(forward);
  tr::Vec3 to = route[static_cast<std::size_t>(target)] - at;
  to.y = 0.f;
  if (glm::length(to) < 1e-3f) to = forward;
  a->transform().setPosition(at + forward * 2.5f + tr::Vec3(0.f, 2.3f, 0.f));
  a->transform().setRotation(tr::math::lookRotation(glm::normalize(to)));
  // Placed from the car's stepped pose: drawn moved as the car is, so it keeps over it.
  engine().drawnPoses().carry(*a, *car);
  if (tr::Text* t = distanceText.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(left)));
    t->text = buf;
  }
}
