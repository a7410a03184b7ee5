// SPDX-License-Identifier: MIT
// Procedural meshes. Triangles wind counter-clockwise seen from outside.
#include <cmath>

#include "platform/render.h"

namespace tr::meshes {

namespace {
// Builds simple shapes, road strips, painted lines and height grids as indexed triangles. Each
// function feeds a Builder: vertex() appends a point and returns its index, tri() joins three
// indices, and done() finishes the mesh and moves it out, so a Builder is used once. Vertices are
// repeated wherever neighbouring faces need their own normal or uv. Paths and grids too small to
// form a surface give an empty mesh.
constexpr float kPi = 3.14159265f;

struct Builder {
  Mesh m;
  std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // A quad a-b-c-d, counter-clockwise seen from the side its normal points to.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvMax = Vec2(1.f)) {
    // For the plane below, b - a points to +Z and d - a to +X, and their cross product is +Y, up.
    // Edges that are parallel or of zero length have no normal to normalise.
    Vec3 n = glm::normalize(glm::cross(b - a, d - a));
    auto ia = vertex(a, n, {0.f, 0.f});
    auto ib = vertex(b, n, {uvMax.x, 0.f});
    auto ic = vertex(c, n, {uvMax.x, uvMax.y});
    auto id = vertex(d, n, {0.f, uvMax.y});
    tri(ia, ib, ic);
    tri(ia, ic, id);
  }
  std::shared_ptr<const Mesh> done() {
    // The bounds must be taken before the move: the finished mesh is const.
    m.computeBounds();
    return std::make_shared<const Mesh>(std::move(m));
  }
};
}  // namespace

std::shared_ptr<const Mesh> box(Vec3 size, Vec2 uvScale) {
  Builder b;
  const Vec3 h = size * 0.5f;
  const Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                     {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  // Corners 0 to 3 go round the -z side and 4 to 7 repeat them at +z. Each face adds four vertices
  // of its own, 24 in all, so the edges stay hard.
  b.quad(c[1], c[0], c[3], c[2], uvScale);  // -z
  b.quad(c[4], c[5], c[6], c[7], uvScale);  // +z
  b.quad(c[0], c[4], c[7], c[3], uvScale);  // -x
  b.quad(c[5], c[1], c[2], c[6], uvScale);  // +x
  b.quad(c[3], c[7], c[6], c[2], uvScale);  // +y
  b.quad(c[0], c[1], c[5], c[4], uvScale);  // -y
  return b.done();
}

std::shared_ptr<const Mesh> plane(float width, float depth, Vec2 uvScale) {
  Builder b;
  const float x = width / 2, z = depth / 2;
  b.quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, uvScale);
  return b.done();
}

std::shared_ptr<const Mesh> cylinder(float radius, float height, int segments) {
  Builder b;
  const float y0 = -height / 2, y1 = height / 2;
  for (int i = 0; i < segments; ++i) {
    // kPi is a float, so the division is not an integer one: with 4 segments, i = 1 spans a
    // quarter turn to a half turn.
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
    Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    // Side, with smooth normals.
    auto s0 = b.vertex(p0 + Vec3(0, y0, 0), glm::normalize(p0), {0, 0});
    auto s1 = b.vertex(p1 + Vec3(0, y0, 0), glm::normalize(p1), {1, 0});
    auto s2 = b.vertex(p1 + Vec3(0, y1, 0), glm::normalize(p1), {1, 1});
    auto s3 = b.vertex(p0 + Vec3(0, y1, 0), glm::normalize(p0), {0, 1});
    // The angle turns from +X toward +Z, so the top corner s2 comes before s1 to make the face
    // point outward.
    b.tri(s0, s2, s1);
    b.tri(s0, s3, s2);
    // Caps.
    auto t0 = b.vertex({0, y1, 0}, {0, 1, 0}, {0.5f, 0.5f});
    auto t1 = b.vertex(p0 + Vec3(0, y1, 0), {0, 1, 0}, {0, 0});
    auto t2 = b.vertex(p1 + Vec3(0, y1, 0), {0, 1, 0}, {1, 0});
    // The top cap takes the rim points in reverse and the bottom cap in order, so that one faces
    // up and the other down.
    b.tri(t0, t2, t1);
    auto u0 = b.vertex({0, y0, 0}, {0, -1, 0}, {0.5f, 0.5f});
    auto u1 = b.vertex(p0 + Vec3(0, y0, 0), {0, -1, 0}, {0, 0});
    auto u2 = b.vertex(p1 + Vec3(0, y0, 0), {0, -1, 0}, {1, 0});
    b.tri(u0, u1, u2);
  }
  return b.done();
}

std::shared_ptr<const Mesh> cone(float radius, float height, int segments) {
  Builder b;
  const Vec3 tip{0, height, 0};
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
    Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    // One normal per side face, so the cone looks faceted. It leans outward and up, in line with
    // the winding a, t, c. The base lies at y = 0, whereas the cylinder is centred on it.
    Vec3 n = glm::normalize(glm::cross(tip - p0, p1 - p0));
    auto a = b.vertex(p0, n, {0, 0});
    auto c = b.vertex(p1, n, {1, 0});
    auto t = b.vertex(tip, n, {0.5f, 1});
    b.tri(a, t, c);
    auto base = b.vertex({0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f});
    auto q0 = b.vertex(p0, {0, -1, 0}, {0, 0});
    auto q1 = b.vertex(p1, {0, -1, 0}, {1, 0});
    b.tri(base, q0, q1);
  }
  return b.done();
}

std::shared_ptr<const Mesh> sphere(float radius, int rings, int segments) {
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    float phi = v * kPi;
    // The last column repeats the first one's positions with u = 1; sharing them would squeeze the
    // whole texture backwards into the last segment. 8 rings of 12 segments make 9 * 13 = 117
    // vertices.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float theta = u * 2 * kPi;
      Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.vertex(n * radius, n, {u, v});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // A row holds segments + 1 vertices: with 12 segments, r = 1 and s = 2 give i = 15 and j =
      // 28. At each pole one of the two triangles shrinks to nothing.
      auto i = static_cast<std::uint32_t>(r * (segments + 1) + s);
      auto j = i + static_cast<std::uint32_t>(segments + 1);
      b.tri(i, i + 1, j);
      b.tri(i + 1, j + 1, j);
    }
  }
  return b.done();
}

std::shared_ptr<const Mesh> roadRibbon(const std::vector<Vec3>& path, float width,
                                       float vPerMetre) {
  Builder b;
  if (path.size() < 2) return b.done();
  float v = 0.f;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The last point has no successor and takes the direction of the segment before it.
    Vec3 along = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
    along.y = 0.f;
    // Repeated or vertically stacked points have no heading, and normalising zero would spread NaN
    // into the vertices.
    if (glm::length(along) < 1e-6f) along = {0, 0, 1};
    Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), along)) * (width / 2);
    // Measured along the slope, not flat: 10 m at 0.25 per metre moves v on by 2.5.
    if (i > 0) v += glm::length(path[i] - path[i - 1]) * vPerMetre;
    b.vertex(path[i] - side, {0, 1, 0}, {0, v});
    b.vertex(path[i] + side, {0, 1, 0}, {1, v});
  }
  for (std::uint32_t i = 0; i + 1 < path.size(); ++i) {
    std::uint32_t a = 2 * i;
    // Point i owns vertices 2i and 2i + 1, so a segment joins its pair to the next.
    b.tri(a, a + 2, a + 1);
    b.tri(a + 1, a + 2, a + 3);
  }
  return b.done();
}

std::shared_ptr<const Mesh> paintedLine(const std::vector<Vec3>& path, float width, float dash,
                                        float gap) {
  Builder b;
  const bool dashed = dash > 0.f && gap > 0.f;
  float phase = 0.f;  // metres into the current dash-and-gap period
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    Vec3 along = path[i + 1] - path[i];
    along.y = 0.f;
    const float length = glm::length(along);
    // Also keeps the divisions by length below from dividing by zero.
    if (length < 1e-6f) continue;
    const Vec3 dir = along / length;
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), dir)) * (width / 2);
    auto strip = [&](float from, float to) {
      // Distances are horizontal, but mixing the full points keeps the paint on the slope: 2.5 m
      // into a 10 m segment is a quarter of the way in height too.
      const Vec3 a = glm::mix(path[i], path[i + 1], from / length);
      const Vec3 c = glm::mix(path[i], path[i + 1], to / length);
      const auto base = b.vertex(a - side, {0, 1, 0}, {0, 0});
      b.vertex(a + side, {0, 1, 0}, {1, 0});
      b.vertex(c - side, {0, 1, 0}, {0, 1});
      b.vertex(c + side, {0, 1, 0}, {1, 1});
      b.tri(base, base + 2, base + 1);
      b.tri(base + 1, base + 2, base + 3);
    };
    if (!dashed) {
      strip(0.f, length);
      continue;
    }
    // phase lives outside the loop, so each segment starts from what the one before left in it.
    forEachDash(length, dash, gap, phase, strip);
  }
  return b.done();
}

std::shared_ptr<const Mesh> heightfield(const std::vector<float>& heights, int rows, int columns,
                                        float cell, Vec2 uvScale) {
  Builder b;
  // Two rows and columns are the least that make a cell, and the uv divisions by columns - 1 and
  // rows - 1 rely on it.
  if (rows < 2 || columns < 2 || heights.size() < static_cast<std::size_t>(rows * columns)) {
    return b.done();
  }
  auto h = [&](int r, int c) { return heights[static_cast<std::size_t>(r * columns + c)]; };
  const float x0 = -(columns - 1) * cell / 2, z0 = -(rows - 1) * cell / 2;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The slope is taken across both neighbours, hence 2 * cell in the normal: a rise of 1 per 1
      // m cell gives (-2, 2, 0), a 45 degree tilt. The clamps keep reads inside the grid at its
      // rim.
      float dx = h(r, std::min(c + 1, columns - 1)) - h(r, std::max(c - 1, 0));
      float dz = h(std::min(r + 1, rows - 1), c) - h(std::max(r - 1, 0), c);
      Vec3 n = glm::normalize(Vec3(-dx, 2 * cell, -dz));
      b.vertex({x0 + c * cell, h(r, c), z0 + r * cell}, n,
               {uvScale.x * c / (columns - 1), uvScale.y * r / (rows - 1)});
    }
  }
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      auto i = static_cast<std::uint32_t>(r * columns + c);
      auto cols = static_cast<std::uint32_t>(columns);
      // With 4 columns, r = 1 and c = 2 give i = 6 and the triangles 6, 10, 7 and 7, 10, 11, both
      // facing up.
      b.tri(i, i + cols, i + 1);
      b.tri(i + 1, i + cols, i + cols + 1);
    }
  }
  return b.done();
}

}  // namespace tr::meshes
