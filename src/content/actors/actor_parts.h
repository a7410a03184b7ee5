// SPDX-License-Identifier: MIT
#pragma once
// What the track actors' builders share: a level's own axes along its route, the per-level
// markers a piece is placed from, and small pieces of the actors. Internal to content/.
#include <string>
#include <string_view>
#include <vector>

#include "content/actors/track_actors.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

class GameSceneManager;

namespace content::actor_parts {

// Where a piece waits on levels that do not use it: far below and away from every road.
constexpr tr::Vec3 kParked{-5000.f, -500.f, -5000.f};

// A level's own axes: x across the road (to the driver's right), z along it, on the ground.
struct Frame {
  tr::Vec3 origin{0.f};
  tr::Vec3 forward{0.f, 0.f, 1.f};
  tr::Vec3 right{1.f, 0.f, 0.f};
  tr::Vec3 at(float x, float z, float y = 0.f) const {
    return origin + right * x + forward * z + tr::Vec3(0.f, y, 0.f);
  }
  tr::Quat facing(tr::Vec3 localDir) const {
    const tr::Vec3 d = right * localDir.x + forward * localDir.z;
    return tr::math::lookRotation(glm::normalize(d));
  }
};

Frame frameOf(const LevelFrame& l);
tr::Vec3 flat(tr::Vec3 v);
// The level's axes `metres` along its route (or its straight road), on the route's ground.
Frame frameAt(const LevelFrame& l, float metres);
// How far along the level's route the point nearest to `p` lies.
float metresOf(const LevelFrame& l, tr::Vec3 p);
void placeAt(tr::GameObject& m, const Frame& f);
// The shortest rotation that turns direction `a` onto direction `b`.
tr::Quat fromTo(tr::Vec3 a, tr::Vec3 b);
tr::MeshRenderer& glow(tr::GameObject& o);
tr::Collider& trigger(tr::GameObject& o, tr::Vec3 size, tr::Vec3 centre = tr::Vec3(0.f));
tr::GameObject& marker(tr::Scene& s, tr::GameObject& parent, const std::string& name, tr::Vec3 at,
                       tr::Quat rotation = tr::math::identity());

// A list with one child per level, the markers of the levels that hide `hazard` placed by
// `place` (which is given the level's frame and says false to leave the marker out of the way).
template <class Place>
tr::GameObject& perLevelMarkers(tr::Scene& s, tr::GameObject& parent, const std::string& name,
                                const std::vector<LevelFrame>& frames, std::string_view hazard,
                                Place place) {
  tr::GameObject& list = s.createObject(name, &parent);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    tr::GameObject& m = s.createObject("Level" + std::to_string(i + 1), &list);
    const bool placed = frames[i].hazard == hazard && place(m, frames[i]);
    if (!placed) m.transform().setPosition(kParked);  // out of the way of every level
  }
  return list;
}

// The levels that share a list of one child per group (the traffic's, the light rigs'), in the
// order of their groups: element g is the number and the frame of the level whose `group` is g,
// or 0 and an empty frame for a group no level uses.
struct GroupLevel {
  int level = 0;
  LevelFrame frame;
};
std::vector<GroupLevel> levelsByGroup(const std::vector<LevelFrame>& frames,
                                      int LevelFrame::*group);

// Puts `piece` on its level's marker when the scene starts.
void placedPer(tr::GameObject& piece, tr::GameObject& markers);

// The current track's crossing, along the level's road from its start, and its lanes' offset:
// its traffic and its lights meet there.
constexpr float kCrossingAlong = 92.f;
constexpr float kLane = 3.5f;

// The bus of the bus levels, wheels on the ground at the origin, facing +z.
tr::GameObject& bus(tr::Scene& s, tr::GameObject& parent);

// The builders of each kind of actor, in the order the scene builds them.
void buildTraffic(tr::Scene& s, GameSceneManager& m, const std::vector<LevelFrame>& frames);
void buildLights(tr::Scene& s, GameSceneManager& m, const std::vector<LevelFrame>& frames);
void buildCrossStreets(tr::Scene& s, tr::GameObject& city, const std::vector<LevelFrame>& frames);
// Every kind of the hazard table, each by its own builder, under `root`.
void buildHazards(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                  const std::vector<LevelFrame>& frames);

}  // namespace content::actor_parts
