// SPDX-License-Identifier: MIT
#include "content/game_scene/car_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kCornerSteps = 3;

tr::Vec3 faceNormal(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c) {
  return glm::cross(b - a, c - a);  // its length is twice the area
}

// The section's outline, seen from the front: up the right side, round the top, down the left
// side; the bottom closes it.
std::vector<tr::Vec2> outline(const Section& s) {
  const float height = std::max(s.top - s.bottom, 0.f);
  const float r = std::clamp(s.round, 0.f, std::min(s.halfTop, height) * 0.95f);
  std::vector<tr::Vec2> p;
  p.emplace_back(s.halfBottom, s.bottom);
  for (int side : {1, -1}) {
    const float cx = side * (s.halfTop - r), cy = s.top - r;
    for (int k = 0; k <= kCornerSteps; ++k) {
      const float t = static_cast<float>(k) / kCornerSteps;
      // The right corner from its side to the top, the left one from the top to its side.
      const float a = side > 0 ? t * kPi / 2.f : kPi / 2.f + t * kPi / 2.f;
      p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  p.emplace_back(-s.halfBottom, s.bottom);
  return p;
}

tr::Vec3 at(const Section& s, tr::Vec2 p) {
  return {p.x, p.y, s.z};
}

tr::Vec3 middle(const Section& s) {
  return {0.f, (s.bottom + s.top) / 2.f, s.z};
}

// Quads between two sections' outlines, segment by segment; `keep` picks the segments.
template <class Keep>
void bridge(Skin& skin, const Section& a, const Section& b, const std::vector<tr::Vec2>& pa,
            const std::vector<tr::Vec2>& pb, bool closed, Keep&& keep) {
  tr::Vec3 inside = (middle(a) + middle(b)) / 2.f;
  if (std::fabs(a.z - b.z) < 1e-4f) {
    // A step at an arch's end: the solid side is the one whose underside is lower.
    inside.z += a.bottom < b.bottom ? 1.f : -1.f;
  }
  const std::size_t n = pa.size();
  for (std::size_t j = 0; j < (closed ? n : n - 1); ++j) {
    const std::size_t k = (j + 1) % n;
    if (!keep(j, k)) continue;
    const tr::Vec3 a0 = at(a, pa[j]), a1 = at(a, pa[k]), b0 = at(b, pb[j]), b1 = at(b, pb[k]);
    skin.triFacingFrom(a0, a1, b1, inside);
    skin.triFacingFrom(a0, b1, b0, inside);
  }
}

void cap(Skin& skin, const Section& s, const std::vector<tr::Vec2>& p, float towardsInside) {
  tr::Vec3 inside = middle(s);
  inside.z += towardsInside;
  const tr::Vec3 c = middle(s);
  for (std::size_t j = 0; j < p.size(); ++j) {
    skin.triFacingFrom(c, at(s, p[j]), at(s, p[(j + 1) % p.size()]), inside);
  }
}

// Turns a profile of (radius, height) points about the y axis. A solid's faces look away from
// the middle of its axle; a face's (`faces`) look out of the side it is on.
void lathe(Skin& skin, const std::vector<tr::Vec2>& profile, int segments, bool faces) {
  for (int k = 0; k < segments; ++k) {
    const float a0 = 2.f * kPi * static_cast<float>(k) / static_cast<float>(segments);
    const float a1 = 2.f * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
    auto point = [](tr::Vec2 p, float a) {
      return tr::Vec3(p.x * std::sin(a), p.y, p.x * std::cos(a));
    };
    for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
      const tr::Vec2 p = profile[j], q = profile[j + 1];
      const tr::Vec3 a = point(p, a0), b = point(q, a0), c = point(q, a1), d = point(p, a1);
      auto inside = [&](tr::Vec3 x, tr::Vec3 y, tr::Vec3 z) {
        if (!faces) return tr::Vec3(0.f);
        const tr::Vec3 mid = (x + y + z) / 3.f;
        return mid - tr::Vec3(0.f, p.y + q.y > 0.f ? 1.f : -1.f, 0.f);
      };
      skin.triFacingFrom(a, b, c, inside(a, b, c));
      skin.triFacingFrom(a, c, d, inside(a, c, d));
    }
  }
}

std::uint64_t positionKey(tr::Vec3 p) {
  auto q = [](float v) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 4096.f)) &
                                      0x1fffff);
  };
  return q(p.x) | q(p.y) << 21 | q(p.z) << 42;
}

}  // namespace

void Skin::tri(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c) {
  if (glm::length(faceNormal(a, b, c)) < 1e-7f) return;  // no area: nothing to draw
  corners.insert(corners.end(), {a, b, c});
}

void Skin::triFacingFrom(tr::Vec3 a, tr::Vec3 b, tr::Vec3 c, tr::Vec3 inside) {
  const tr::Vec3 n = faceNormal(a, b, c);
  if (glm::dot(n, (a + b + c) / 3.f - inside) < 0.f) std::swap(b, c);
  tri(a, b, c);
}

void Skin::box(tr::Vec3 centre, tr::Vec3 size) {
  const tr::Vec3 h = size / 2.f;
  auto c = [&](float x, float y, float z) { return centre + h * tr::Vec3(x, y, z); };
  const tr::Vec3 faces[6][4] = {
      {c(1, -1, -1), c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1)},
      {c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1)},
      {c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1)},
      {c(1, -1, 1), c(1, -1, -1), c(1, 1, -1), c(1, 1, 1)},
      {c(-1, 1, -1), c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1)},
      {c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1)},
  };
  for (const auto& f : faces) {
    triFacingFrom(f[0], f[1], f[2], centre);
    triFacingFrom(f[0], f[2], f[3], centre);
  }
}

void Skin::append(const Skin& other) {
  corners.insert(corners.end(), other.corners.begin(), other.corners.end());
}

std::shared_ptr<const tr::Mesh> skinMesh(const Skin& skin, tr::Vec3 origin, float side,
                                         float creaseDegrees) {
  std::vector<std::size_t> faces;
  for (std::size_t f = 0; f + 2 < skin.corners.size(); f += 3) {
    const float x = skin.corners[f].x + skin.corners[f + 1].x + skin.corners[f + 2].x;
    if (side != 0.f && (x < 0.f ? -1.f : 1.f) != side) continue;
    faces.push_back(f);
  }
  if (faces.empty()) return nullptr;
  std::vector<tr::Vec3> normals(faces.size());
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> sharing;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const tr::Vec3* c = &skin.corners[faces[i]];
    normals[i] = faceNormal(c[0], c[1], c[2]);
    for (int k = 0; k < 3; ++k) sharing[positionKey(c[k])].push_back(i);
  }
  const float cosCrease = std::cos(creaseDegrees * kPi / 180.f);
  tr::Mesh m;
  // Corners with the same place and normal share a vertex: software GL shades each vertex it
  // is given, and a smooth panel's corners are each used by up to six triangles.
  struct CornerKey {
    std::uint64_t place, normal;
    bool operator==(const CornerKey&) const = default;
  };
  struct CornerHash {
    std::size_t operator()(const CornerKey& k) const { return k.place * 31u ^ k.normal; }
  };
  std::unordered_map<CornerKey, std::uint32_t, CornerHash> shared;
  auto normalKey = [](tr::Vec3 n) {
    auto q = [](float v) { return static_cast<std::uint64_t>(std::lround((v + 1.f) * 1000.f)); };
    return q(n.x) | q(n.y) << 11 | q(n.z) << 22;
  };
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const tr::Vec3 own = glm::normalize(normals[i]);
    for (int k = 0; k < 3; ++k) {
      const tr::Vec3 p = skin.corners[faces[i] + static_cast<std::size_t>(k)];
      tr::Vec3 n(0.f);
      // Weighted by area: a sliver beside a broad panel bends its normal little.
      for (std::size_t j : sharing[positionKey(p)]) {
        if (glm::dot(glm::normalize(normals[j]), own) >= cosCrease) n += normals[j];
      }
      const tr::Vec3 normal = glm::length(n) > 1e-9f ? glm::normalize(n) : own;
      const CornerKey key{positionKey(p), normalKey(normal)};
      auto [at, fresh] = shared.try_emplace(key, static_cast<std::uint32_t>(m.positions.size()));
      if (fresh) {
        m.positions.push_back(p - origin);
        m.normals.push_back(normal);
        m.uvs.emplace_back(0.f);
      }
      m.indices.push_back(at->second);
    }
  }
  m.computeBounds();
  return std::make_shared<const tr::Mesh>(std::move(m));
}

Section lerpSection(const Section& a, const Section& b, float t) {
  auto l = [t](float x, float y) { return x + (y - x) * t; };
  return {l(a.z, b.z),
          l(a.bottom, b.bottom),
          l(a.top, b.top),
          l(a.halfBottom, b.halfBottom),
          l(a.halfTop, b.halfTop),
          l(a.round, b.round)};
}

Section sectionAt(const std::vector<Section>& keys, float z) {
  if (z >= keys.front().z)
    return {z,
            keys.front().bottom,
            keys.front().top,
            keys.front().halfBottom,
            keys.front().halfTop,
            keys.front().round};
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const Section& a = keys[i];
    const Section& b = keys[i + 1];
    if (z <= a.z && z >= b.z) {
      const float span = a.z - b.z;
      Section s = lerpSection(a, b, span > 1e-6f ? (a.z - z) / span : 0.f);
      s.z = z;
      return s;
    }
  }
  Section s = keys.back();
  s.z = z;
  return s;
}

void loftBody(Skin& skin, const std::vector<Section>& keys, const std::vector<Arch>& arches) {
  if (keys.size() < 2) return;
  // (z, order at the same z, section), sorted front to back.
  std::vector<std::tuple<float, int, Section>> all;
  auto inArch = [&](float z) {
    return std::any_of(arches.begin(), arches.end(),
                       [&](const Arch& a) { return std::fabs(z - a.z) < a.radius; });
  };
  for (const Section& k : keys) {
    if (!inArch(k.z)) all.emplace_back(k.z, 0, k);
  }
  constexpr int kArchSteps = 6;
  for (const Arch& a : arches) {
    for (int i = 0; i <= kArchSteps; ++i) {
      const float angle = kPi * static_cast<float>(i) / kArchSteps;
      const float z = a.z + a.radius * std::cos(angle);
      Section s = sectionAt(keys, z);
      const Section plain = s;
      s.bottom = std::max(s.bottom, a.centre + a.radius * std::sin(angle));
      s.bottom = std::min(s.bottom, s.top - 0.04f);
      // At each end the arch steps up from the sill: the plain section and the cut one meet.
      if (i == 0) all.emplace_back(z, 0, plain);
      all.emplace_back(z, i == 0 ? 1 : 0, s);
      if (i == kArchSteps) all.emplace_back(z, 1, plain);
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) > std::get<0>(b)
                                            : std::get<1>(a) < std::get<1>(b);
  });
  std::vector<std::vector<tr::Vec2>> rings;
  for (const auto& e : all) rings.push_back(outline(std::get<2>(e)));
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    bridge(skin, std::get<2>(all[i]), std::get<2>(all[i + 1]), rings[i], rings[i + 1], true,
           [](std::size_t, std::size_t) { return true; });
  }
  cap(skin, std::get<2>(all.front()), rings.front(), -1.f);
  cap(skin, std::get<2>(all.back()), rings.back(), 1.f);
}

void loftShell(Skin& skin, const std::vector<Section>& keys, float fromHeight, float outset) {
  std::vector<std::vector<tr::Vec2>> rings;
  for (const Section& s : keys) {
    std::vector<tr::Vec2> p = outline(s);
    const tr::Vec2 c{0.f, s.bottom + (s.top - s.bottom) * 0.4f};
    for (tr::Vec2& q : p) {
      const tr::Vec2 d = q - c;
      if (glm::length(d) > 1e-6f) q += glm::normalize(d) * outset;
    }
    rings.push_back(std::move(p));
  }
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const Section& a = keys[i];
    auto high = [&](const tr::Vec2& p) {
      return p.y >= a.bottom + (a.top - a.bottom) * fromHeight - 1e-4f;
    };
    const auto& ra = rings[i];
    bridge(skin, a, keys[i + 1], ra, rings[i + 1], false,
           [&](std::size_t j, std::size_t k) { return high(ra[j]) && high(ra[k]); });
  }
}

std::vector<Section> sliceSections(const std::vector<Section>& keys, float front, float back) {
  std::vector<Section> out{sectionAt(keys, front)};
  for (const Section& k : keys) {
    if (k.z < front && k.z > back) out.push_back(k);
  }
  out.push_back(sectionAt(keys, back));
  return out;
}

std::vector<Section> roundPlanCorners(const std::vector<Section>& keys, float front, float back,
                                      int steps) {
  if (keys.size() < 2) return keys;
  const float head = keys.front().z, tail = keys.back().z;
  front = std::clamp(front, 0.f, (head - tail) / 2.f);
  back = std::clamp(back, 0.f, (head - tail) / 2.f);
  std::vector<Section> out;
  // One end's sections, from where its corner starts to the end: at angle a round the corner
  // the end is r(1 - sin a) away and the sides have come in by r(1 - cos a).
  auto corner = [&](float r, float end, float towardsEnd) {
    for (int k = 0; k <= steps; ++k) {
      const float a = kPi / 2.f * static_cast<float>(k) / static_cast<float>(steps);
      Section s = sectionAt(keys, end - towardsEnd * r * (1.f - std::sin(a)));
      const float in = r * (1.f - std::cos(a));
      s.halfBottom = std::max(s.halfBottom - in, 0.02f);
      s.halfTop = std::max(s.halfTop - in, 0.02f);
      s.round = std::min(s.round, s.halfTop);
      out.push_back(s);
    }
  };
  if (front > 0.f) {
    corner(front, head, 1.f);
    std::reverse(out.begin(), out.end());
  }
  for (const Section& k : keys) {
    if ((front > 0.f && k.z >= head - front) || (back > 0.f && k.z <= tail + back)) continue;
    out.push_back(k);
  }
  if (back > 0.f) corner(back, tail, -1.f);
  return out;
}

float sideAt(const Section& s, float y) {
  // As outline() draws it: straight from the bottom corner to where the top corner's arc
  // starts, then round the arc.
  const float height = std::max(s.top - s.bottom, 0.f);
  const float r = std::clamp(s.round, 0.f, std::min(s.halfTop, height) * 0.95f);
  const float straight = height - r;
  if (y <= s.top - r) {
    if (straight <= 1e-6f) return s.halfBottom;
    const float t = std::clamp((y - s.bottom) / straight, 0.f, 1.f);
    return s.halfBottom + (s.halfTop - s.halfBottom) * t;
  }
  const float up = std::min(y - (s.top - r), r);
  return s.halfTop - r + std::sqrt(std::max(r * r - up * up, 0.f));
}

void tyre(Skin& skin, float radius, float width, int segments) {
  const float w = width / 2.f, s = width * 0.22f, inner = radius * 0.64f;
  lathe(skin,
        {{inner, -w},
         {radius - s, -w},
         {radius - s * 0.3f, -w + s * 0.3f},
         {radius, -w + s},
         {radius, w - s},
         {radius - s * 0.3f, w - s * 0.3f},
         {radius - s, w},
         {inner, w}},
        segments, false);
}

void rim(Skin& skin, float radius, float width, int segments) {
  // The face of each side: a lip flush with the tyre, a dish falling to the spokes' face and a
  // hub standing out of it.
  const float r = radius * 0.64f, w = width / 2.f;
  for (float face : {-1.f, 1.f}) {
    lathe(skin,
          {{r, face * w},
           {r * 0.9f, face * (w - 0.012f)},
           {r * 0.8f, face * (w - 0.045f)},
           {r * 0.22f, face * (w - 0.045f)},
           {r * 0.16f, face * (w - 0.02f)},
           {0.f, face * (w - 0.02f)}},
          segments, true);
  }
}

void tread(Skin& skin, float radius, float width, int blocks, float depth) {
  // Each row's blocks cover two thirds of the way round, the rows half a block apart, a groove
  // down the middle between them.
  const float w = width / 2.f, shoulder = width * 0.2f, groove = width * 0.06f;
  const float pitch = 2.f * kPi / static_cast<float>(blocks);
  auto point = [](float r, float y, float a) {
    return tr::Vec3(r * std::sin(a), y, r * std::cos(a));
  };
  for (int row = 0; row < 2; ++row) {
    const float y0 = row == 0 ? -w + shoulder * 0.5f : groove;
    const float y1 = row == 0 ? -groove : w - shoulder * 0.5f;
    for (int k = 0; k < blocks; ++k) {
      const float a0 = pitch * (static_cast<float>(k) + 0.5f * static_cast<float>(row));
      const float a1 = a0 + pitch * 0.66f;
      // Rooted below the shoulders' fall, so no gap shows under a block's outer end.
      const float lo = radius - width * 0.08f, hi = radius + depth;
      const tr::Vec3 c[8] = {point(lo, y0, a0), point(lo, y1, a0), point(lo, y1, a1),
                             point(lo, y0, a1), point(hi, y0, a0), point(hi, y1, a0),
                             point(hi, y1, a1), point(hi, y0, a1)};
      const tr::Vec3 inside = point(radius, (y0 + y1) / 2.f, (a0 + a1) / 2.f);
      // The top, the leading and trailing faces and the end at the shoulder; the end facing the
      // middle groove is too narrow a view to be worth its vertices.
      const int faces[2][4][4] = {
          {{4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}},
          {{4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {1, 2, 6, 5}},
      };
      for (const auto& f : faces[row]) {
        skin.triFacingFrom(c[f[0]], c[f[1]], c[f[2]], inside);
        skin.triFacingFrom(c[f[0]], c[f[2]], c[f[3]], inside);
      }
    }
  }
}

void cylinder(Skin& skin, float radius, float length, int segments) {
  lathe(
      skin,
      {{0.f, -length / 2.f}, {radius, -length / 2.f}, {radius, length / 2.f}, {0.f, length / 2.f}},
      segments, false);
}

}  // namespace content
