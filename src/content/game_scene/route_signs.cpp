// SPDX-License-Identifier: MIT
#include "content/game_scene/route_signs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "content/road/road_meshes.h"
#include "content/route_turns.h"

namespace content::game_scene {

namespace {

constexpr float kVerge = 1.6f;    // from the carriageway's edge to a sign's post: past the rails
constexpr float kKeepOff = 0.6f;  // no sign nearer than this to any carriageway of the track
constexpr float kSunk = 1.5f;     // posts reach this far below the road, into a falling verge
constexpr float kBendWarning = 45.f;  // metres before a bend its warning stands
constexpr float kTurnWarning = 35.f;  // and before a junction
constexpr float kFirstSign = 8.f;     // no sign right beside the start
constexpr float kFaceBack = 25.f;     // a chevron faces the driver this far back along the route
constexpr float kChevronSpacing = 12.f;

const tr::Vec3 kUpward{0.f, 1.f, 0.f};

tr::Vec3 leftOf(tr::Vec3 forward) {
  return -Road::right(forward);
}

tr::Vec3 level(tr::Vec3 v, tr::Vec3 fallback) {
  v.y = 0.f;
  return glm::length(v) > 1e-4f ? glm::normalize(v) : fallback;
}

float widthAt(const LevelContent& l, float metres) {
  if (l.routeWidths.empty()) return l.destinationWidth;
  auto it = std::lower_bound(l.routeMetres.begin(), l.routeMetres.end(), metres);
  const auto i = std::min<std::size_t>(static_cast<std::size_t>(it - l.routeMetres.begin()),
                                       l.routeWidths.size() - 1);
  return l.routeWidths[i];
}

float flatDistanceToSegment(tr::Vec3 p, tr::Vec3 a, tr::Vec3 b) {
  const tr::Vec2 q{p.x, p.z}, u{a.x, a.z}, v{b.x, b.z};
  const tr::Vec2 d = v - u;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(q - u, d) / len2, 0.f, 1.f) : 0.f;
  return glm::length(q - (u + d * t));
}

// Off every carriageway of the track, the route's own and the roads it crosses.
bool clearOfRoads(const Track& track, tr::Vec3 p) {
  for (const Road& r : track.roads) {
    const float keep = r.width / 2.f + kKeepOff;
    for (std::size_t i = 0; i + 1 < r.points.size(); ++i) {
      if (flatDistanceToSegment(p, r.points[i].position, r.points[i + 1].position) < keep) {
        return false;
      }
    }
  }
  return true;
}

// A sign's face: points on it given across (to the right of someone reading it) and up.
struct Face {
  tr::Vec3 centre;
  tr::Vec3 normal;  // level, out of the face toward the reader
  tr::Vec3 at(tr::Vec2 p, float depth) const {
    const tr::Vec3 across{-normal.z, 0.f, normal.x};
    return centre + across * p.x + kUpward * p.y + normal * depth;
  }
};

// A convex outline laid on the face, `depth` in front of it, wound to show toward the reader
// (as MeshBuilder::quad winds: the normal is (b - a) x (c - a)) whichever way round it was
// given; `mirror` flips it across, for a turn the other way.
void polygon(MeshBuilder& b, const Face& f, const std::vector<tr::Vec2>& outline, float depth,
             bool mirror = false) {
  std::vector<tr::Vec3> points;
  for (tr::Vec2 p : outline) points.push_back(f.at({mirror ? -p.x : p.x, p.y}, depth));
  tr::Vec3 turning{0.f};
  for (std::size_t k = 1; k + 1 < points.size(); ++k) {
    turning += glm::cross(points[k] - points[0], points[k + 1] - points[0]);
  }
  if (glm::dot(turning, f.normal) < 0.f) std::reverse(points.begin(), points.end());
  std::vector<std::uint32_t> ids;
  for (const tr::Vec3& p : points) ids.push_back(b.vertex(p, f.normal));
  for (std::size_t k = 1; k + 1 < ids.size(); ++k) b.tri(ids[0], ids[k], ids[k + 1]);
}

// The same outline seen from behind, in the backs' grey, so the sign is not hollow from there.
void backing(MeshBuilder& b, const Face& f, const std::vector<tr::Vec2>& outline) {
  polygon(b, {f.centre - f.normal * 0.02f, -f.normal}, outline, 0.f, true);
}

void rectangle(MeshBuilder& b, const Face& f, tr::Vec2 centre, tr::Vec2 half, float depth) {
  polygon(b, f,
          {centre + tr::Vec2(-half.x, -half.y), centre + tr::Vec2(half.x, -half.y),
           centre + tr::Vec2(half.x, half.y), centre + tr::Vec2(-half.x, half.y)},
          depth);
}

// The materials of the signs, a handful of static meshes for all the signs of a level.
struct SignLooks {
  SignLooks() = default;
  SignLooks(const SignLooks&) = delete;  // the layers below point into its own palette
  SignLooks& operator=(const SignLooks&) = delete;
  Palette palette;
  MeshBuilder& posts = palette.layer("SignPosts", {0.58f, 0.6f, 0.63f, 1.f});
  MeshBuilder& backs = palette.layer("SignBacks", {0.36f, 0.37f, 0.4f, 1.f});
  // The faces are retroreflective: they read in the shade and the haze as well as in the sun.
  MeshBuilder& red = palette.layer("SignRed", {0.86f, 0.1f, 0.07f, 1.f}, "", false, 0.35f);
  MeshBuilder& white = palette.layer("SignWhite", {0.97f, 0.97f, 0.95f, 1.f}, "", false, 0.4f);
  MeshBuilder& black = palette.layer("SignBlack", {0.05f, 0.05f, 0.06f, 1.f}, "", false);
  MeshBuilder& blue = palette.layer("SignBlue", {0.08f, 0.3f, 0.78f, 1.f}, "", false, 0.35f);
};

// A post behind the board, so none of it crosses the face.
void post(SignLooks& looks, tr::Vec3 base, tr::Vec3 normal, float across, float top) {
  const tr::Vec3 side{-normal.z, 0.f, normal.x};
  looks.posts.box(base + side * across - normal * 0.11f + kUpward * ((top - kSunk) / 2.f),
                  {0.05f, (top + kSunk) / 2.f, 0.05f}, normal);
}

// One white chevron: its tip `a` to the right of `centre` (to the left when mirrored).
void chevron(MeshBuilder& b, const Face& f, float centre, float a, float h, float stroke,
             bool mirror) {
  const auto x = [&](float v) { return centre + (mirror ? -v : v); };
  for (float s : {1.f, -1.f}) {
    polygon(b, f, {{x(-a), s * h}, {x(-a + stroke), s * h}, {x(a), 0.f}, {x(a - stroke), 0.f}},
            0.012f);
  }
}

// A tall red board with one white chevron pointing the way the road goes.
void chevronBoard(SignLooks& looks, tr::Vec3 base, tr::Vec3 normal, bool right) {
  const Face face{base + kUpward * 1.9f, normal};
  post(looks, base, normal, 0.f, 2.45f);
  looks.backs.box(face.centre - normal * 0.03f, {0.52f, 0.64f, 0.025f}, normal);
  rectangle(looks.red, face, {0.f, 0.f}, {0.52f, 0.64f}, 0.f);
  chevron(looks.white, face, 0.f, 0.23f, 0.42f, 0.2f, !right);
}

// A wide red board of three chevrons across the far side of a junction.
void cornerBoard(SignLooks& looks, tr::Vec3 base, tr::Vec3 normal, bool right) {
  const Face face{base + kUpward * 1.45f, normal};
  post(looks, base, normal, -0.95f, 1.8f);
  post(looks, base, normal, 0.95f, 1.8f);
  looks.backs.box(face.centre - normal * 0.03f, {1.3f, 0.42f, 0.025f}, normal);
  rectangle(looks.red, face, {0.f, 0.f}, {1.3f, 0.42f}, 0.f);
  for (float x : {-0.8f, 0.f, 0.8f}) chevron(looks.white, face, x, 0.17f, 0.28f, 0.14f, !right);
}

// An arrow's shaft as a strip along `line`, then its head: the shape of the road ahead.
void arrow(MeshBuilder& b, const Face& f, const std::vector<tr::Vec2>& line, float width,
           float head, bool mirror) {
  const float depth = 0.014f;
  auto tangent = [&](std::size_t i) {
    const tr::Vec2 a = line[i == 0 ? 0 : i - 1], c = line[std::min(i + 1, line.size() - 1)];
    return glm::normalize(c - a);
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const tr::Vec2 ta = tangent(i), tb = tangent(i + 1);
    const tr::Vec2 na{-ta.y, ta.x}, nb{-tb.y, tb.x};
    polygon(b, f,
            {line[i] - na * (width / 2.f), line[i + 1] - nb * (width / 2.f),
             line[i + 1] + nb * (width / 2.f), line[i] + na * (width / 2.f)},
            depth, mirror);
  }
  const tr::Vec2 end = line.back(), d = tangent(line.size() - 1), n{-d.y, d.x};
  polygon(b, f, {end + n * head, end - n * head, end + d * (head * 1.5f)}, depth, mirror);
}

// A bend ahead: a white triangle edged red, and a black arrow that bends the way the road does.
void bendSign(SignLooks& looks, tr::Vec3 base, tr::Vec3 normal, bool right) {
  const Face face{base + kUpward * 2.45f, normal};
  const auto triangle = [](float r) {  // corners `r` from the middle, one on top
    const float third = 2.0943951f;
    std::vector<tr::Vec2> t;
    for (float k : {0.f, third, 2.f * third}) t.push_back({std::sin(k) * r, std::cos(k) * r});
    return t;
  };
  post(looks, base, normal, 0.f, 2.3f);
  backing(looks.backs, face, triangle(1.f));
  polygon(looks.red, face, triangle(1.f), 0.f);
  polygon(looks.white, face, triangle(0.76f), 0.006f);
  // Up, then swinging a third of a turn the bend's way.
  std::vector<tr::Vec2> line{{-0.08f, -0.34f}, {-0.08f, -0.14f}};
  for (int k = 1; k <= 6; ++k) {
    const float a = 3.14159265f - 1.0471976f * static_cast<float>(k) / 6.f;
    line.push_back(tr::Vec2(0.12f, -0.14f) + tr::Vec2(std::cos(a), std::sin(a)) * 0.2f);
  }
  arrow(looks.black, face, line, 0.1f, 0.1f, !right);
}

// A junction ahead where the route turns: a blue disc with a white arrow turning that way.
void turnSign(SignLooks& looks, tr::Vec3 base, tr::Vec3 normal, bool right) {
  const Face face{base + kUpward * 2.3f, normal};
  post(looks, base, normal, 0.f, 2.2f);
  std::vector<tr::Vec2> disc;
  for (int k = 0; k < 24; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 24.f;
    disc.push_back(tr::Vec2(std::cos(a), std::sin(a)) * 0.55f);
  }
  backing(looks.backs, face, disc);
  polygon(looks.blue, face, disc, 0.f);
  arrow(looks.white, face,
        {{-0.14f, -0.32f}, {-0.14f, 0.02f}, {-0.13f, 0.08f}, {-0.08f, 0.11f}, {0.1f, 0.11f}}, 0.11f,
        0.12f, !right);
}

void marker(tr::Scene& scene, tr::GameObject& signs, const char* name, tr::Vec3 base,
            tr::Vec3 normal) {
  tr::GameObject& o = scene.createObject(name, &signs);
  o.transform().setPosition(base);
  o.transform().setRotation(tr::math::lookRotation(normal));
}

struct Signs {
  tr::Scene& scene;
  tr::GameObject& root;
  const LevelContent& l;
  const Track& track;
  SignLooks looks;

  // The right-hand verge `before` metres ahead of `entry`, kept past the previous turn and off
  // the roads it crosses; nothing when there is no room before the turn.
  std::optional<tr::Vec3> vergeBefore(float entry, float before, float after, tr::Vec3* facing) {
    const float earliest = std::max(kFirstSign, after);
    for (float at = std::max(entry - before, earliest); at <= entry - 12.f; at += 6.f) {
      const Spot p = l.along(at);
      const tr::Vec3 base = p.position + Road::right(p.forward) * (widthAt(l, at) / 4.f + kVerge);
      if (!clearOfRoads(track, base)) continue;
      *facing = -p.forward;
      return base;
    }
    return std::nullopt;
  }

  void warning(const RouteTurn& t, float after) {
    tr::Vec3 normal;
    const auto base =
        vergeBefore(t.entry, t.junction ? kTurnWarning : kBendWarning, after, &normal);
    if (!base) return;
    if (t.junction) {
      turnSign(looks, *base, normal, t.right());
      marker(scene, root, "TurnSign", *base, normal);
    } else {
      bendSign(looks, *base, normal, t.right());
      marker(scene, root, "BendSign", *base, normal);
    }
  }

  // Chevrons round the outside of a bend, each facing the driver coming up to it.
  void bendChevrons(const RouteTurn& t) {
    const float span = t.exit - t.entry;
    const int n = std::max(3, static_cast<int>(std::lround(span / kChevronSpacing)) + 1);
    for (int i = 0; i < n; ++i) {
      const float s = t.entry + span * static_cast<float>(i) / static_cast<float>(n - 1);
      const Spot p = l.along(s);
      const float w = widthAt(l, s);
      const tr::Vec3 out = t.right() ? leftOf(p.forward) * (0.75f * w + kVerge)
                                     : Road::right(p.forward) * (0.25f * w + kVerge);
      const tr::Vec3 base = p.position + out;
      if (!clearOfRoads(track, base)) continue;
      const tr::Vec3 normal =
          level(l.along(std::max(0.f, s - kFaceBack)).position - base, -p.forward);
      chevronBoard(looks, base, normal, t.right());
      marker(scene, root, "Chevron", base, normal);
    }
  }

  // A wide board beyond the junction: straight ahead where the road the car is on ends there,
  // else on the far corner on the side the route turns to; facing the driver coming up.
  void junctionBoard(const RouteTurn& t) {
    const Spot in = l.along(t.entry);
    const tr::Vec3 ahead = in.forward;
    const float inWidth = widthAt(l, t.entry - 2.f), outWidth = widthAt(l, t.exit + 2.f);
    const tr::Vec3 centre = in.position - Road::right(ahead) * (inWidth / 4.f);
    const tr::Vec3 across = centre + ahead * (outWidth / 2.f + kVerge + 0.8f);
    const tr::Vec3 side = t.right() ? Road::right(ahead) : leftOf(ahead);
    for (const tr::Vec3 base : {across, across + side * (inWidth / 2.f + kVerge + 1.4f)}) {
      if (!clearOfRoads(track, base)) continue;
      cornerBoard(looks, base, -ahead, t.right());
      marker(scene, root, "CornerChevron", base, -ahead);
      return;
    }
  }
};

}  // namespace

void buildRouteSigns(tr::Scene& scene, tr::GameObject& parent, const LevelContent& l,
                     const Track& track) {
  tr::GameObject& root = scene.createObject("RouteSigns", &parent);
  Signs signs{scene, root, l, track, {}};
  float after = 0.f;
  for (const RouteTurn& t : signedTurns(l)) {
    signs.warning(t, after + 5.f);
    if (t.junction) {
      signs.junctionBoard(t);
    } else {
      signs.bendChevrons(t);
    }
    after = t.exit;
  }
  signs.looks.palette.build(scene, root);
}

}  // namespace content::game_scene
