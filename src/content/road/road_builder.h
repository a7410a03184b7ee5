// SPDX-License-Identifier: MIT
#pragma once
// Builds an environment from its track data under a parent object: the ground, the roads with
// their paint, junctions, kerbs and rails, bridges, town blocks, scenery, water, the sky and
// light, barriers where the map ends, and the zones where a fall ends the run.
#include "content/road/road_data.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace content {

struct TrackStats {
  std::size_t triangles = 0;
  std::size_t failureZones = 0;
  float lowestGround = 0.f;
};

TrackStats buildTrack(tr::Scene& scene, tr::GameObject& parent, const Track& track);

tr::Lighting trackLighting(const Track& track);

// Where two roads meet or cross: the points the builder paves as junctions.
std::vector<tr::Vec3> junctionPoints(const Track& track);

}  // namespace content
