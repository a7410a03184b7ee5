// SPDX-License-Identifier: MIT
#include "content/game_scene/car_details.h"

#include <algorithm>
#include <cmath>

#include "content/game_scene/car_glyphs.h"

namespace content {

namespace {

using P = CarPiece;

constexpr float kPi = 3.14159265f;
constexpr float kOnPaint = 0.006f;  // how far a stripe stands off the panel it is laid on

// A flat quad, wound to face away from `inside`.
void quad(Skin& s, tr::Vec3 a, tr::Vec3 b, tr::Vec3 c, tr::Vec3 d, tr::Vec3 inside) {
  s.triFacingFrom(a, b, c, inside);
  s.triFacingFrom(a, c, d, inside);
}

// A disc of `radius` about `centre` in the plane of `u` and `v`, facing along v x u.
void disc(Skin& s, tr::Vec3 centre, tr::Vec3 u, tr::Vec3 v, float radius, int segments) {
  const tr::Vec3 behind = centre - glm::cross(v, u);
  for (int k = 0; k < segments; ++k) {
    const float a0 = 2.f * kPi * static_cast<float>(k) / static_cast<float>(segments);
    const float a1 = 2.f * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
    s.triFacingFrom(centre, centre + radius * (std::cos(a0) * u + std::sin(a0) * v),
                    centre + radius * (std::cos(a1) * u + std::sin(a1) * v), behind);
  }
}

// Half the flat part of a section's top: inside its rounded corners.
float flatTop(const Section& s) {
  return std::max(s.halfTop - s.round, 0.f);
}

void topStripes(Skin& s, const Stripe& st, const std::vector<Section>& keys, float outset) {
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const Section& a = keys[i];
    const Section& b = keys[i + 1];
    const float to = std::min({st.to, flatTop(a), flatTop(b)});
    if (to <= st.from) continue;
    for (float side : {-1.f, 1.f}) {
      const tr::Vec3 below{0.f, std::min(a.top, b.top) - 1.f, (a.z + b.z) / 2.f};
      quad(s, {side * st.from, a.top + outset, a.z}, {side * to, a.top + outset, a.z},
           {side * to, b.top + outset, b.z}, {side * st.from, b.top + outset, b.z}, below);
    }
  }
}

// Down an end of the body: the nose (`towards` 1) or the tail (−1), from its top to `down`.
void endStripes(Skin& s, const Stripe& st, const Section& end, float towards, float down) {
  const float to = std::min(st.to, flatTop(end));
  if (to <= st.from || down >= end.top) return;
  const float z = end.z + towards * kOnPaint;
  for (float side : {-1.f, 1.f}) {
    quad(s, {side * st.from, end.top + kOnPaint, z}, {side * to, end.top + kOnPaint, z},
         {side * to, down, z}, {side * st.from, down, z}, {0.f, end.top, end.z - towards});
  }
}

// Whether a stretch of flank from z `front` to `back` is cut away at height `y` by an arch.
bool overArch(const std::vector<Arch>& arches, float front, float back, float y) {
  for (const Arch& a : arches) {
    const float dz = std::max({back - a.z, a.z - front, 0.f});
    if (dz < a.radius && y < a.centre + std::sqrt(a.radius * a.radius - dz * dz) + 0.01f) {
      return true;
    }
  }
  return false;
}

// Along the flanks, stopping short of the arches it would cross: each stretch between two keys
// in short steps, one quad for each run of steps clear of the arches.
void sideStripes(Skin& s, const Stripe& st, const std::vector<Section>& hull,
                 const std::vector<Arch>& arches) {
  constexpr float kStep = 0.08f;
  std::vector<std::pair<Section, Section>> runs;
  for (std::size_t i = 0; i + 1 < hull.size(); ++i) {
    const int steps = std::max(1, static_cast<int>(std::ceil((hull[i].z - hull[i + 1].z) / kStep)));
    auto at = [&](int k) {
      return lerpSection(hull[i], hull[i + 1], static_cast<float>(k) / static_cast<float>(steps));
    };
    int start = -1;
    for (int k = 0; k <= steps; ++k) {
      const bool clear = k < steps && !overArch(arches, at(k).z, at(k + 1).z, st.from);
      if (clear && start < 0) start = k;
      if (!clear && start >= 0) {
        runs.emplace_back(at(start), at(k));
        start = -1;
      }
    }
  }
  for (const auto& [a, b] : runs) {
    const float y0 = std::max({st.from, a.bottom, b.bottom});
    const float y1 = std::min({st.to, a.top - a.round, b.top - b.round});
    if (y1 <= y0) continue;
    for (float side : {-1.f, 1.f}) {
      auto x = [&](const Section& k, float y) { return side * (sideAt(k, y) + kOnPaint); };
      quad(s, {x(a, y0), y0, a.z}, {x(a, y1), y1, a.z}, {x(b, y1), y1, b.z}, {x(b, y0), y0, b.z},
           {0.f, (y0 + y1) / 2.f, (a.z + b.z) / 2.f});
    }
  }
}

void tailStripe(Skin& s, const Stripe& st, const Section& end) {
  const float y0 = std::max(st.from, end.bottom), y1 = std::min(st.to, end.top - end.round);
  if (y1 <= y0) return;
  const float z = end.z - kOnPaint;
  quad(s, {-sideAt(end, y0), y0, z}, {sideAt(end, y0), y0, z}, {sideAt(end, y1), y1, z},
       {-sideAt(end, y1), y1, z}, {0.f, y0, end.z + 1.f});
}

void roundel(CarModel& m, const Livery& l, tr::Vec3 centre, tr::Vec3 right, tr::Vec3 up) {
  disc(m[P::Plate], centre, right, up, l.roundelRadius, 18);
  const tr::Vec3 facing = glm::cross(up, right);
  const float height = l.roundelRadius * (l.number.size() > 1 ? 0.9f : 1.1f);
  layText(m[P::Lettering], l.number, centre + facing * 0.004f, right, up, height);
}

}  // namespace

void layRearBumper(CarModel& m, const RearDetails& r, const std::vector<Section>& hull) {
  if (r.bumperTop <= r.bumperBottom || hull.size() < 2) return;
  const float back = hull.back().z;
  // Sections following the body's plan a little proud of it, and a chamfer round the back.
  std::vector<Section> keys;
  constexpr int kSteps = 4;
  const float front = std::max(r.bumperFront, back + 0.05f);
  for (int k = 0; k <= kSteps; ++k) {
    const float z = front + (back - front) * static_cast<float>(k) / kSteps;
    const Section body = sectionAt(hull, z);
    const float half = std::min(sideAt(body, r.bumperBottom), sideAt(body, r.bumperTop)) + 0.018f;
    keys.push_back({z, r.bumperBottom, r.bumperTop, half, half, 0.05f});
  }
  Section end = keys.back();
  end.z = back - 0.045f;
  end.halfBottom -= 0.05f;
  end.halfTop -= 0.05f;
  end.bottom += 0.02f;
  end.top -= 0.02f;
  keys.push_back(end);
  loftBody(m[P::Trim], keys, {});
  if (r.diffuserFins > 0) {
    // A black recess along the bottom with fins standing in it.
    const float h = (r.bumperTop - r.bumperBottom) * 0.45f;
    const float y = r.bumperBottom + h / 2.f;
    m[P::Underside].box({0.f, y, back - 0.05f}, {r.diffuserWidth, h, 0.03f});
    for (int k = 0; k < r.diffuserFins; ++k) {
      const float t = r.diffuserFins == 1 ? 0.5f : static_cast<float>(k) / (r.diffuserFins - 1);
      const float x = (t - 0.5f) * r.diffuserWidth * 0.9f;
      m[P::Trim].box({x, y, back - 0.06f}, {0.025f, h, 0.06f});
    }
  }
  for (float x : r.exhausts) {
    Skin tip, bore;
    cylinder(tip, r.exhaustRadius, 0.16f, 12);
    cylinder(bore, r.exhaustRadius * 0.72f, 0.16f, 10);
    // The axle from y onto the car's length, the tip standing out of the bumper.
    const tr::Vec3 at{x, r.exhaustY, back - 0.06f};
    for (tr::Vec3& c : tip.corners) c = at + tr::Vec3(c.x, c.z, c.y);
    for (tr::Vec3& c : bore.corners) c = at + tr::Vec3(c.x, c.z, c.y - 0.004f);
    m[P::Chrome].append(tip);
    m[P::Underside].append(bore);
  }
}

void layTailCluster(CarModel& m, tr::Vec3 at, tr::Vec3 size) {
  const float inboard = at.x > 0.f ? -1.f : 1.f;
  m[P::Trim].box(at + tr::Vec3(0.f, 0.f, 0.006f), size + tr::Vec3(0.04f, 0.04f, 0.f));
  // The red lens over the outer two thirds, the reversing lamp's clear one inboard of it.
  const float redWidth = size.x * 0.68f, clearWidth = size.x - redWidth - 0.01f;
  m[P::TailLamps].box(at + tr::Vec3(-inboard * (size.x - redWidth) / 2.f, 0.f, -0.01f),
                      {redWidth, size.y, size.z});
  m[P::ReverseLamps].box(at + tr::Vec3(inboard * (size.x - clearWidth) / 2.f, 0.f, -0.008f),
                         {clearWidth, size.y * 0.8f, size.z});
}

void layLivery(CarModel& m, const Livery& l, const std::vector<Section>& hull,
               const std::vector<Arch>& arches, const std::vector<Section>& cabin, float roofFront,
               float roofBack, float plateTop) {
  Skin& paint = m[P::Livery];
  for (const Stripe& st : l.stripes) {
    switch (st.kind) {
      case Stripe::Kind::Top:
        topStripes(paint, st, hull, kOnPaint);
        // Over the roof panel, which stands proud of the glasshouse.
        if (!cabin.empty() && roofFront > roofBack) {
          topStripes(paint, st, sliceSections(cabin, roofFront, roofBack), 0.024f);
        }
        endStripes(paint, st, hull.front(), 1.f, hull.front().bottom + 0.12f);
        endStripes(paint, st, hull.back(), -1.f, std::max(hull.back().bottom + 0.1f, plateTop));
        break;
      case Stripe::Kind::Side:
        sideStripes(paint, st, hull, arches);
        break;
      case Stripe::Kind::Tail:
        tailStripe(paint, st, hull.back());
        break;
    }
  }
  if (!l.number.empty()) {
    const Section door = sectionAt(hull, l.roundelZ);
    for (float side : {-1.f, 1.f}) {
      const float x = side * (sideAt(door, l.roundelY) + kOnPaint * 2.f);
      roundel(m, l, {x, l.roundelY, l.roundelZ}, {0.f, 0.f, side}, {0.f, 1.f, 0.f});
    }
    if (l.bonnetRoundel) {
      const float z = hull.front().z - (hull.front().z - l.roundelZ) * 0.35f;
      const Section bonnet = sectionAt(hull, z);
      roundel(m, l, {0.f, bonnet.top + kOnPaint * 2.f, z}, {-1.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
    }
  }
  if (!l.tailText.empty()) {
    const float z = hull.back().z - kOnPaint * 2.f;
    layText(m[P::Lettering], l.tailText, {0.f, l.tailTextY, z}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f},
            l.tailTextHeight);
  }
}

}  // namespace content
