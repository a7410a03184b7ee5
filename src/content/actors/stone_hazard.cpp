// SPDX-License-Identifier: MIT
#include <algorithm>

#include "content/actors/actor_sounds.h"
#include "content/actors/hazard_parts.h"
#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/game_over_base.h"
#include "track/hazards/stone.h"

namespace content::actor_parts {

namespace {

// The stone: a boulder on a steep bank left of the road that tumbles down across it.
constexpr float kStoneAlong = 78.f;
constexpr float kRollAlong = 12.f;
// The boulder, and the bank it waits on: it comes down onto the road and rolls across it.
constexpr float kBankShift = 8.5f;
constexpr float kStoneRadius = 1.5f;
constexpr float kStoneLeadOnData = 150.f;
// A rock parapet along the far verge, this far right of the lane's middle: the boulder comes to
// rest against it in the driver's lane instead of rolling on off the road, so whether it catches a
// driver who keeps going does not hang on a second either way.
constexpr float kParapetSide = 2.9f;

// Where along its route a level's stone waits: its data's spot, or the current track's.
float stoneAlong(const LevelFrame& l) {
  const ActorGroup* g = l.group("Stone");
  return g && !g->spots.empty() ? metresOf(l, g->spots[0].position) : kStoneAlong;
}

}  // namespace

void stoneHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                 const std::vector<LevelFrame>& frames) {
  tr::GameObject& g = s.createObject("StoneHazard", &root);
  placePiece(s, g, root, frames, hazards::Stone::kName,
             [](const LevelFrame& l) { return std::optional(frameAt(l, stoneAlong(l))); });
  tr::GameObject& triggers = s.createObject("StoneTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& roll = volume(s, group, "Roll", hazards::Stone::kTrigger, {}, {20.f, 3.f, 2.f});
  placePiece(s, roll, root, frames, hazards::Stone::kName, [](const LevelFrame& l) {
    // A level's own road is driven faster than the current track's short one: the stone is sent
    // earlier there, so it comes down as a driver who keeps going arrives.
    const float lead = l.group("Stone") ? kStoneLeadOnData : kStoneAlong - kRollAlong;
    Frame f = frameAt(l, std::max(3.f, stoneAlong(l) - lead));
    f.origin.y += 1.5f;
    return std::optional(f);
  });
  // The bank: a steep slab up to the boulder, ending in a ledge at the road's left verge so that
  // a driver who swings out round the fallen boulder has the whole left lane.
  tr::GameObject& bank = s.createObject("Bank", &g);
  bank.transform().setLocalPosition({-19.4f + kBankShift, 5.1f, 0.f});
  bank.transform().setLocalEulerAngles({0.f, 0.f, -32.f});
  bank.addComponent<tr::Collider>({.shape = tr::BoxShape{{10.4f, 1.f, 14.f}}});
  // Looks: a scree of rock under the slope, and the cliff it came down from.
  const tr::Vec4 rock{0.52f, 0.47f, 0.42f, 1.f};
  prop(s, bank, "Scree", tr::meshes::box({10.4f, 3.f, 14.f}), rock, {0.f, -1.f, 0.f});
  prop(s, g, "Cliff", tr::meshes::box({8.f, 11.f, 16.f}), rock * 0.9f,
       {-27.f + kBankShift, 5.f, 0.f});
  tr::GameObject& parapet = s.createObject("Parapet", &g);
  // Taller than the boulder, so it cannot ride up over it.
  // Short, so that on a bend it stays off the lane.
  parapet.transform().setLocalPosition({kParapetSide, 0.5f, 1.f});
  parapet.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.f, 3.4f, 12.f}}});
  prop(s, parapet, "Wall", tr::meshes::box({1.f, 3.4f, 12.f}), rock * 0.8f, {});
  tr::GameObject& stones = s.createObject("Stones", &g);
  tr::GameObject& stone = s.createObject("Stone", &stones);
  stone.setTag(hazards::Stone::kObstacle);
  stone.transform().setLocalPosition({-21.f + kBankShift, 8.6f, 0.f});
  // It settles where it lands rather than creeping on down a road that falls away along the
  // parapet (the drags reach the body as a fiftieth: about 0.5 of its speed lost a second). It is
  // held on the bank until the car sets it off.
  stone.addComponent<tr::Rigidbody>(
      {.mass = 900.f, .drag = 25.f, .angularDrag = 25.f, .friction = 0.9f, .isKinematic = true});
  stone.addComponent<tr::Collider>({.shape = tr::SphereShape{kStoneRadius}});
  stone.addComponent<StoneTrigger>();
  stoneSounds(stone);
  prop(s, stone, "Rock", tr::meshes::sphere(kStoneRadius, 5, 7), {0.46f, 0.44f, 0.42f, 1.f}, {});
  prop(s, stone, "Face", tr::meshes::box(tr::Vec3(kStoneRadius * 1.5f)), {0.4f, 0.38f, 0.36f, 1.f},
       {}, {35.f, 20.f, 10.f});
  a.stoneTriggers = &triggers;
  a.stones = &stones;
}

}  // namespace content::actor_parts
