// SPDX-License-Identifier: MIT
#pragma once
// What the builders of the road hazards share, one builder per kind of the hazard table.
// Internal to content/actors/.
#include <optional>
#include <string>
#include <vector>

#include "content/actors/actor_parts.h"

namespace content::actor_parts {

// A trigger volume of a hazard, inactive until the hazard is armed.
tr::GameObject& volume(tr::Scene& s, tr::GameObject& parent, const std::string& name,
                       const std::string& tag, tr::Vec3 localAt, tr::Vec3 size);

// A piece of a hazard that stands on its level's own marker, on the levels that hide `hazard`:
// `where` gives the level's frame for it, or nothing to leave the marker out of the way.
template <class Where>
void placePiece(tr::Scene& s, tr::GameObject& piece, tr::GameObject& markerRoot,
                const std::vector<LevelFrame>& frames, std::string_view hazard, Where where) {
  tr::GameObject& markers = perLevelMarkers(s, markerRoot, piece.name() + "Markers", frames, hazard,
                                            [&](tr::GameObject& m, const LevelFrame& l) {
                                              std::optional<Frame> f = where(l);
                                              if (f) placeAt(m, *f);
                                              return f.has_value();
                                            });
  piece.transform().setPosition(kParked);
  placedPer(piece, markers);
}

// The builders, one a kind: each builds its pieces under `root` and names them in `a`.
void stoneHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                 const std::vector<LevelFrame>& frames);
void treeHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                const std::vector<LevelFrame>& frames);
void busHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
               const std::vector<LevelFrame>& frames);

}  // namespace content::actor_parts
