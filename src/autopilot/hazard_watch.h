// SPDX-License-Identifier: MIT
#pragma once
// What the autopilot sees on the road ahead, as a careful driver would: the player's stop lines
// and whether their light lets it through in time, and the things that end a run on contact
// (traffic cars, the bus, a rolling stone, a falling tree). Moving ones it waits for; one that
// stands in its lane it drives round, or stops before when there is no room.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "autopilot/route.h"
#include "platform/engine.h"

namespace autopilot {

struct HazardAdvice {
  float speedCap = 1e9f;  // m/s
  bool hold = false;      // stop here and wait
  float lateral = 0.f;    // metres right of the path to drive at (negative: left)
};

class HazardWatch {
 public:
  explicit HazardWatch(const RoutePath& path) : path_(path) {}

  // Looks once a frame; `along` is the car's progress on the path.
  HazardAdvice look(tr::Engine& engine, const tr::GameObject& car, float along, float speed);

 private:
  struct Body {
    tr::Vec3 a{0.f}, b{0.f};  // a segment on the ground plane, with a radius around it
    float radius = 0.f;
  };
  // Its bodies, the first `most` of them.
  static std::vector<Body> bodiesOf(const tr::GameObject& o, std::size_t most = SIZE_MAX);
  void redLight(tr::Engine& engine, float along, float speed, HazardAdvice& advice);
  void obstacles(tr::Engine& engine, const tr::GameObject& car, float along, float speed,
                 HazardAdvice& advice);
  // What an obstacle's bodies reach of the path ahead: the nearest distance along it in the
  // car's corridor, and the sideways span they cover now (1e9 / -1e9 when nothing).
  struct Reach {
    float nearestAhead = 1e9f, lo = 1e9f, hi = -1e9f;
  };
  static std::optional<tr::Vec3> nearby(const tr::GameObject& o, const tr::GameObject& car,
                                        tr::Vec3 carAt);
  tr::Vec3 velocityOf(const tr::GameObject* o, tr::Vec3 mid, float dt) const;
  void meet(const tr::GameObject& o, std::string_view tag, const std::vector<Body>& bodies,
            tr::Vec3 mid, tr::Vec3 v, float along, float& wantLateral, HazardAdvice& advice) const;
  void waryOfBus(tr::Vec3 mid, float along, HazardAdvice& advice) const;
  static bool treeComingDown(const tr::GameObject& o, std::string_view tag);
  void waitForTree(const tr::GameObject& tree, float along, HazardAdvice& advice) const;
  Reach reach(const std::vector<Body>& bodies, tr::Vec3 v, bool moving, float along) const;
  static void goRound(const Reach& r, float along, float& wantLateral, HazardAdvice& advice);
  static void stopBefore(float distance, HazardAdvice& advice);
  void watchTagged(tr::Engine& engine);
  static std::vector<tr::GameObject*> active(const std::vector<tr::ObjectRef>& objects);

  // Everything it watches, found once a level (inactive ones too, for the lamps that take turns)
  // and found again only when one of them is destroyed; each frame reads who is active, in the
  // scene's order, as a search by tag would.
  struct Tagged {
    std::vector<tr::ObjectRef> red, green, lines;
    std::vector<std::string_view> tags;  // of the obstacles: traffic, then the hazard table's
    std::vector<std::vector<tr::ObjectRef>> obstacles;  // by tag
  };
  Tagged tagged_;
  bool taggedFound_ = false;

  const RoutePath& path_;
  std::map<const tr::GameObject*, tr::Vec3> lastSeen_;  // for the movers' velocities
  double lastTime_ = -1.0;
  double greenSince_ = -1.0;  // when the player's light last turned green
  bool wasGreen_ = false;
  float lateral_ = 0.f;  // eased toward the wanted offset
};

}  // namespace autopilot
