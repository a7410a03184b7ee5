// SPDX-License-Identifier: MIT
#include <string_view>

#include "content/actors/hazard_parts.h"
#include "platform/log.h"
#include "track/hazards/bus.h"
#include "track/hazards/hazard_table.h"
#include "track/hazards/stone.h"
#include "track/hazards/tree.h"

namespace content::actor_parts {

namespace {

// Matches each kind in the hazard table by name to the function that builds its pieces, and runs
// those builders in table order on one shared TrackActors.
struct HazardBuilder {
  std::string_view kind;
  void (*build)(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                const std::vector<LevelFrame>& frames);
};

// A kind added to the hazard table needs a row here too, under the same name, or it is logged and
// left out.
constexpr HazardBuilder kBuilders[] = {
    {hazards::Stone::kName, stoneHazard},
    {hazards::Tree::kName, treeHazard},
    {hazards::Bus::kName, busHazard},
};

}  // namespace

tr::GameObject& volume(tr::Scene& s, tr::GameObject& parent, const std::string& name,
                       const std::string& tag, tr::Vec3 localAt, tr::Vec3 size) {
  tr::GameObject& v = s.createObject(name, &parent);
  v.setTag(tag);
  // Relative to the parent, and only a first place: placePiece later moves the volume to kParked
  // and ties it to its level markers.
  v.transform().setLocalPosition(localAt);
  trigger(v, size);
  v.setActive(false);
  return v;
}

void buildHazards(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                  const std::vector<LevelFrame>& frames) {
  for (const hazards::HazardKind& kind : hazards::hazardTable()) {
    const HazardBuilder* builder = nullptr;
    for (const HazardBuilder& b : kBuilders) {
      if (b.kind == kind.name) builder = &b;
    }
    // Only this kind is lost: its pointers in `a` keep their null defaults and the loop goes on to
    // the next.
    if (!builder) {
      tr::log::error("GameScene: the hazard \"" + std::string(kind.name) +
                     "\" has no builder; the levels that hide it have none");
      continue;
    }
    builder->build(s, root, a, frames);
  }
}

}  // namespace content::actor_parts
