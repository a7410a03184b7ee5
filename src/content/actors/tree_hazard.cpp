// SPDX-License-Identifier: MIT
#include <algorithm>
#include <memory>

#include "content/actors/actor_sounds.h"
#include "content/actors/hazard_parts.h"
#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/hazards/tree.h"

namespace content::actor_parts {

namespace {

// The trees: three spots right of the road; each spot's volume lies this far before it.
constexpr float kTreeAlong[] = {52.f, 82.f, 112.f};
constexpr float kFallLead = 45.f;
constexpr float kFallLeadOnData = 90.f;
// How far right of the lane a tree spot stands: its 12 m trunk then leaves the far lane free.
constexpr float kTreeSide = 11.5f;

// A tree that falls about its foot: the trunk lies along `down` (the fall's end) in the tree's
// own frame, so the fallen pose (20, 270, 0) lays it across the road.
tr::GameObject& fallingTree(tr::Scene& s, tr::GameObject& spot) {
  const tr::Quat fallen = tr::math::fromEuler(hazards::Tree::kFallen);
  // Across the road, toward the driver's left, in the spot's frame; the tree's own axis there.
  const tr::Vec3 across{-1.f, 0.f, 0.f};
  const tr::Vec3 axis = glm::normalize(glm::inverse(fallen) * across);
  tr::GameObject& tree = s.createObject("Tree", &spot);
  tree.setTag(hazards::Tree::kObstacle);
  fallingTreeSounds(tree);
  // Standing: the same pose turned up by a quarter about the road's direction.
  const tr::Quat standUp = tr::math::angleAxis(-90.f, {0.f, 0.f, 1.f});
  tree.transform().setLocalRotation(standUp * fallen);
  const tr::Quat along = fromTo({0.f, 1.f, 0.f}, axis);
  auto piece = [&](const char* name, std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour,
                   float at) {
    tr::GameObject& o = s.createObject(name, &tree);
    o.transform().setLocalPosition(axis * at);
    o.transform().setLocalRotation(along);
    show(o, std::move(mesh), colour);
    return &o;
  };
  piece("Trunk", tr::meshes::cylinder(0.35f, 9.f, 8), {0.42f, 0.28f, 0.16f, 1.f}, 4.5f);
  piece("CrownLow", tr::meshes::cone(2.2f, 4.f, 10), {0.16f, 0.42f, 0.18f, 1.f}, 7.f);
  piece("CrownHigh", tr::meshes::cone(1.6f, 3.5f, 10), {0.2f, 0.5f, 0.22f, 1.f}, 9.5f);
  // The solid part the car meets: trunk and crown in one box along the tree's axis.
  tr::GameObject& body = s.createObject("TreeBody", &tree);
  body.setTag(hazards::Tree::kObstacle);
  body.transform().setLocalPosition(axis * 6.f);
  body.transform().setLocalRotation(along);
  body.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.6f, 12.f, 1.6f}}});
  return tree;
}

// Along its route, where a level's tree spot i stands: its data's spots in turn, or the current
// track's three.
float treeAlong(const LevelFrame& l, int i) {
  const ActorGroup* g = l.group("TreeSpots");
  if (!g || g->spots.empty()) return kTreeAlong[i];
  return metresOf(l, g->spots[static_cast<std::size_t>(i) % g->spots.size()].position);
}

}  // namespace

void treeHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                const std::vector<LevelFrame>& frames) {
  tr::GameObject& triggers = s.createObject("TreeTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& spots = s.createObject("TreeSpots", &root);
  for (int i = 0; i < 3; ++i) {
    tr::GameObject& fall =
        volume(s, group, "Fall" + std::to_string(i), hazards::Tree::kTrigger, {}, {20.f, 3.f, 2.f});
    placePiece(s, fall, root, frames, hazards::Tree::kName, [i](const LevelFrame& l) {
      // The levels' own country roads are driven fast: their trees are sent earlier.
      const float lead = l.group("TreeSpots") ? kFallLeadOnData : kFallLead;
      Frame f = frameAt(l, std::max(3.f, treeAlong(l, i) - lead));
      f.origin.y += 1.5f;
      return std::optional(f);
    });
    // The spot stands far enough right of the lane that the fallen tree leaves room to pass on
    // the left.
    tr::GameObject& spot = s.createObject("Spot" + std::to_string(i), &spots);
    placePiece(s, spot, root, frames, hazards::Tree::kName, [i](const LevelFrame& l) {
      Frame f = frameAt(l, treeAlong(l, i));
      f.origin = f.at(kTreeSide, 0.f);
      return std::optional(f);
    });
    fallingTree(s, spot);
    prop(s, spot, "Stump", tr::meshes::cylinder(0.45f, 0.4f, 8), {0.35f, 0.24f, 0.14f, 1.f},
         {0.f, 0.2f, 0.f});
  }
  a.treeTriggers = &triggers;
  a.treeSpots = &spots;
}

}  // namespace content::actor_parts
