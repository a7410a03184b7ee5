// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "content/actors/hazard_parts.h"
#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/hazards/bus.h"

namespace content::actor_parts {

namespace {

// The bus: waits on a side street left of the road and crosses it.
constexpr float kBusAlong = 105.f;
constexpr float kBusLead = 30.f;
constexpr float kBusStartX = -55.f;
constexpr float kPullAway = 2.5f;     // m/s², on a level's own streets
constexpr float kStreetSpeed = 28.f;  // m/s

bool hasBusData(const std::vector<LevelFrame>& frames) {
  for (const LevelFrame& l : frames) {
    if (l.group("Bus")) return true;
  }
  return false;
}

// A level's bus: where it waits (its data puts it at the mouth of its cross street, in view of
// the road it crosses), where it goes, and the volume on the route that sends it so that it is
// across the driver's lane as a driver who keeps going arrives.
struct BusPlan {
  Frame start, stop, send;
};

std::optional<BusPlan> busPlan(const LevelFrame& l) {
  BusPlan p;
  const ActorGroup* g = l.group("Bus");
  if (!g || g->spots.size() < 2) {
    const Frame f = frameAt(l, kBusAlong);
    p.start = p.stop = f;
    p.start.origin = f.at(kBusStartX, 0.f);
    p.stop.origin = f.at(-kBusStartX, 0.f);
    p.send = frameAt(l, kBusAlong - kBusLead);
  } else {
    p.start.origin = g->spots[0].position;
    p.stop.origin = g->spots[1].position;
    // Where the bus's line crosses the route, and how long the bus's middle takes to get there:
    // sent so, it fills the lane when a driver who keeps going arrives, and a driver who slowed
    // for the waiting bus comes up after it has crossed.
    const tr::Vec3 a = flat(p.start.origin), d = flat(p.stop.origin) - a;
    float crossAt = -1.f, busMetres = 0.f, done = 0.f;
    for (std::size_t i = 1; i < l.route.size() && crossAt < 0.f; ++i) {
      const tr::Vec3 c = flat(l.route[i - 1]), e = flat(l.route[i]) - c;
      const float den = d.x * e.z - d.z * e.x;
      const float len = glm::length(e);
      if (std::abs(den) > 1e-4f) {
        const tr::Vec3 w = c - a;
        const float t = (w.x * e.z - w.z * e.x) / den;  // along the bus's line
        const float u = (w.x * d.z - w.z * d.x) / den;  // along the route's piece
        if (t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f) {
          crossAt = done + u * len;
          busMetres = t * glm::length(d);
        }
      }
      done += len;
    }
    if (crossAt < 0.f) crossAt = metresOf(l, p.start.origin);
    const float busTime = busMetres / hazards::Bus::kSpeed;
    // The speed a driver who keeps going has reached by the junction: the levels' own streets are
    // long, so it grows with the way from the start, up to a city street's fastest.
    const float approach = std::min(kStreetSpeed, std::sqrt(2.f * kPullAway * crossAt));
    p.send = frameAt(l, std::max(3.f, crossAt - approach * busTime));
  }
  const tr::Vec3 across = flat(p.stop.origin - p.start.origin);
  if (glm::length(across) > 1e-3f) {
    p.start.forward = p.stop.forward = glm::normalize(across);
    p.start.right = p.stop.right = {p.start.forward.z, 0.f, -p.start.forward.x};
  }
  p.send.origin.y += 1.5f;
  return p;
}

}  // namespace

void busHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
               const std::vector<LevelFrame>& frames) {
  tr::GameObject& triggers = s.createObject("BusTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& send = volume(s, group, "BusStart", hazards::Bus::kTrigger, {}, {20.f, 3.f, 2.f});
  placePiece(s, send, root, frames, hazards::Bus::kName, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->send) : std::nullopt;
  });
  tr::GameObject& b = bus(s, root);
  placePiece(s, b, root, frames, hazards::Bus::kName, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->start) : std::nullopt;
  });
  b.setActive(false);
  tr::GameObject& dest = s.createObject("BusDestination", &root);
  placePiece(s, dest, root, frames, hazards::Bus::kName, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->stop) : std::nullopt;
  });
  // On the current track the bus comes out of a side street of its own.
  if (!hasBusData(frames)) {
    tr::GameObject& street = s.createObject("BusSideStreet", &root);
    placePiece(s, street, root, frames, hazards::Bus::kName,
               [](const LevelFrame& l) { return std::optional(frameAt(l, kBusAlong)); });
    tr::GameObject& surface = prop(s, street, "Asphalt", tr::meshes::box({120.f, 0.04f, 9.f}),
                                   {0.36f, 0.37f, 0.4f, 1.f}, {0.f, 0.012f, 0.f});
    surface.setTag("Road");
    surface.addComponent<tr::Collider>({.shape = tr::BoxShape{{120.f, 0.04f, 9.f}}});
  }
  a.busTriggers = &triggers;
  a.bus = &b;
  a.busDestination = &dest;
}

}  // namespace content::actor_parts
