// SPDX-License-Identifier: MIT
#pragma once
// The shapes cars are made of: skins lofted through cross-sections along the car (rounded top
// corners, sides leaning in, arches cut over the wheels), tyres and rims turned on a lathe, and
// small boxes for lamps, plates and bumpers. Shapes gather as loose triangles so a design can be
// stretched before its normals are smoothed.
#include <memory>
#include <vector>

#include "platform/render.h"

namespace content {

// Loose triangles, each wound counter-clockwise seen from the side it shows.
struct Skin {
  std::vector<tr::Vec3> corners;  // three a triangle
  void tri(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c);
  // Wound to face away from `inside`.
  void triFacingFrom(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c, tr::Vec3 inside);
  void box(tr::Vec3 centre, tr::Vec3 size);
  void append(const Skin& other);
  bool empty() const { return corners.empty(); }
};

// The mesh of `skin` moved by −origin, with normals averaged over faces that meet at less than
// `creaseDegrees` (sharper edges stay sharp). `side` −1 or 1 keeps the triangles on that side
// of x = 0 only, 0 all. Null when nothing is left.
std::shared_ptr<const tr::Mesh> skinMesh(const Skin& skin, tr::Vec3 origin = tr::Vec3(0.f),
                                         float side = 0.f, float creaseDegrees = 40.f);

// A cross-section of a body at one point along it: the sides run from (±halfBottom, bottom)
// up to (±halfTop, top), and the top corners are rounded by `round`.
struct Section {
  float z;
  float bottom, top;
  float halfBottom, halfTop;
  float round;
};
Section lerpSection(const Section& a, const Section& b, float t);
// The section at `z` along `keys` (front to back, z falling), held at the ends.
Section sectionAt(const std::vector<Section>& keys, float z);

struct Arch {
  float z;       // the wheel's centre along the car
  float centre;  // and its height
  float radius;  // the arch's, a little over the tyre's
};

// A closed skin through `keys` (front to back), with each arch cut into its underside: between
// the keys more sections follow the arch's curve.
void loftBody(Skin& skin, const std::vector<Section>& keys, const std::vector<Arch>& arches);
// An open skin through `keys` of the part of each section at or above `fromHeight` of its
// height (0 the whole ring), pushed out by `outset`: a roof panel, a pillar, a trim band.
void loftShell(Skin& skin, const std::vector<Section>& keys, float fromHeight, float outset);
// The stretch of `keys` from z `front` to z `back`, cut there.
std::vector<Section> sliceSections(const std::vector<Section>& keys, float front, float back);

// `keys` with the first and last sections' corners rounded in plan: the stretch `front` (and
// `back`) metres from each end narrows along a quarter circle of that radius, in `steps`
// sections, the heights following the keys. 0 leaves that end square.
std::vector<Section> roundPlanCorners(const std::vector<Section>& keys, float front, float back,
                                      int steps = 3);
// Half the section's width at height `y` on its outline: up its sides and round its top corners.
float sideAt(const Section& s, float y);

// A tyre with rounded shoulders and the rim in it, their axle along y, `width` across.
void tyre(Skin& skin, float radius, float width, int segments);
void rim(Skin& skin, float radius, float width, int segments);
// Tread blocks standing `depth` proud of a tyre of `radius` and `width`: two staggered rows of
// `blocks` each round it, their axle along y.
void tread(Skin& skin, float radius, float width, int blocks, float depth);
// A closed cylinder of `radius` and `length`, its axle along y: an exhaust's tip, a lamp's pod.
void cylinder(Skin& skin, float radius, float length, int segments);

}  // namespace content
