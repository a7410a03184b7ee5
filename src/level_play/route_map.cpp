// SPDX-License-Identifier: MIT
#include "level_play/route_map.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "run_state/game_scene_port.h"
#include "run_state/run_state.h"

namespace {
constexpr float kDotMargin = 6.f;     // canvas units a dot keeps inside the disc's edge
constexpr float kGoalMargin = 14.f;   // and the goal's flag
constexpr float kRouteReach = 900.f;  // metres of route past the car worth walking for dots

void setShown(tr::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

void placeAt(tr::GameObject* o, tr::Vec2 p) {
  if (!o) return;
  if (auto* rt = o->getComponent<tr::RectTransform>()) rt->anchoredPosition = p;
  setShown(o, true);
}
}  // namespace

// The car's view of the ground: map points, in canvas units from the disc's middle, up ahead.
struct RouteMap::Frame {
  tr::Vec3 at;
  tr::Vec3 forward;
  tr::Vec3 right;
  float scale;
  tr::Vec2 onMap(tr::Vec3 p) const {
    const tr::Vec3 d = p - at;
    return {glm::dot(d, right) * scale, glm::dot(d, forward) * scale};
  }
};

void RouteMap::drawRoads(const Frame& f) {
  const float inside = radius - kDotMargin;
  std::size_t used = 0;
  for (const tr::Vec3& p : roadPoints) {
    if (used == roadDots.size()) break;
    const tr::Vec2 m = f.onMap(p);
    if (glm::length(m) > inside) continue;
    placeAt(roadDots[used++].get(), m);
  }
  for (; used < roadDots.size(); ++used) setShown(roadDots[used].get(), false);
}

// A dot every few metres from a little behind the car to where the route leaves the map.
void RouteMap::drawRoute(const Frame& f, int from) {
  const float inside = radius - kDotMargin;
  const float start = std::max(0.f, along_[static_cast<std::size_t>(from)] - behind);
  const float end = std::min(along_.back(), start + behind + kRouteReach);
  std::size_t used = 0;
  std::size_t k = 0;
  for (float s = start; s <= end && used < routeDots.size(); s += routeSpacing) {
    while (k + 2 < along_.size() && along_[k + 1] < s) ++k;
    const float span = std::max(1e-4f, along_[k + 1] - along_[k]);
    const tr::Vec3 p =
        glm::mix(route[k], route[k + 1], std::clamp((s - along_[k]) / span, 0.f, 1.f));
    const tr::Vec2 m = f.onMap(p);
    if (glm::length(m) > inside) continue;
    placeAt(routeDots[used++].get(), m);
  }
  for (; used < routeDots.size(); ++used) setShown(routeDots[used].get(), false);
}

// On the map when it is near enough, else on the rim in its direction.
void RouteMap::placeGoal(const Frame& f) {
  tr::Vec2 m = f.onMap(route.back());
  const float inside = radius - kGoalMargin;
  if (glm::length(m) > inside) m = glm::normalize(m) * inside;
  placeAt(goal.get(), m);
}

void RouteMap::lateUpdate() {
  GameScenePort* g = gameScenePort(gameSceneManagerObj);
  tr::GameObject* car = g ? g->playerCar() : nullptr;
  const bool over = runState().levelcompleted || runState().progressbutton;
  const bool show = car && route.size() >= 2 && !over;
  setShown(panel.get(), show);
  if (!show) return;
  if (along_.size() != route.size()) {
    along_.assign(1, 0.f);
    for (std::size_t i = 1; i < route.size(); ++i) {
      along_.push_back(along_.back() + glm::distance(route[i - 1], route[i]));
    }
  }
  Frame f;
  f.at = car->transform().position();
  f.forward = levelDirection(car->transform().forward());
  f.right = {f.forward.z, 0.f, -f.forward.x};
  f.scale = radius / std::max(1.f, metres);
  const int i = progress_.follow(route, f.at);
  const tr::Vec2 to = f.onMap(RouteProgress::ahead(route, i, lookAhead));
  bearing_ = glm::length(to) > 1e-4f ? std::atan2(to.x, to.y) * 180.f / 3.14159265f : 0.f;
  // Placing the dots shows and hides some of them each frame, and each of those makes the engine
  // walk the scene for its live set again: worth it only when the map is seen.
  if (!engine().draws()) return;
  drawRoads(f);
  drawRoute(f, i);
  placeGoal(f);
}
