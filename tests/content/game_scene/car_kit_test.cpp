// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/game_scene/car_bodies.h"
#include "content/game_scene/car_kit.h"

namespace content {
namespace {

// The sum of a skin's face areas as vectors (zero when it is closed) and the volume it encloses
// (positive when its faces look outward).
struct Closure {
  tr::Vec3 openness{0.f};
  float volume = 0.f;
};
Closure closure(const Skin& s) {
  Closure c;
  for (std::size_t f = 0; f + 2 < s.corners.size(); f += 3) {
    const tr::Vec3 a = s.corners[f], b = s.corners[f + 1], d = s.corners[f + 2];
    const tr::Vec3 n = glm::cross(b - a, d - a) / 2.f;
    c.openness += n;
    c.volume += glm::dot(a, n) / 3.f;
  }
  return c;
}

TEST(CarKit, LoftedBodiesAreClosedAndFaceOutwardWithArchesCutIntoThem) {
  const std::vector<Section> keys{{2.f, 0.3f, 0.8f, 0.9f, 0.85f, 0.15f},
                                  {0.f, 0.3f, 1.f, 0.9f, 0.85f, 0.15f},
                                  {-2.f, 0.3f, 0.8f, 0.9f, 0.85f, 0.15f}};
  Skin plain, arched;
  loftBody(plain, keys, {});
  loftBody(arched, keys, {{1.3f, 0.33f, 0.4f}, {-1.3f, 0.33f, 0.4f}});
  for (const Skin* s : {&plain, &arched}) {
    const Closure c = closure(*s);
    EXPECT_LT(glm::length(c.openness), 1e-3f) << "a hole in the skin";
    EXPECT_GT(c.volume, 0.f) << "faces turned inward";
  }
  // Each arch takes a half disc of about 0.4 m radius out of the 1.8 m wide body.
  const float archVolume = 2.f * 1.8f * 0.5f * 3.14159f * 0.16f;
  EXPECT_NEAR(closure(plain).volume - closure(arched).volume, archVolume, archVolume * 0.35f);
}

TEST(CarKit, TyresAndRimsFaceOutward) {
  Skin t, r;
  tyre(t, 0.33f, 0.26f, 16);
  rim(r, 0.33f, 0.26f, 16);
  EXPECT_LT(glm::length(closure(t).openness), 1e-3f);
  EXPECT_GT(closure(t).volume, 0.f);
  // A rim's faces look out of each side of the wheel.
  for (std::size_t f = 0; f + 2 < r.corners.size(); f += 3) {
    const tr::Vec3 a = r.corners[f], b = r.corners[f + 1], d = r.corners[f + 2];
    const tr::Vec3 n = glm::cross(b - a, d - a);
    ASSERT_GT(n.y * (a.y + b.y + d.y), 0.f) << "face " << f / 3;
  }
}

// No panel vertex of any design stands inside the space its wheels turn in.
TEST(CarKit, EveryDesignsArchesClearItsWheels) {
  const WheelFit playing{0.8f, 1.35f, -1.3f, 0.1f, 0.33f};
  for (int i = 0; i < kCarCount; ++i) {
    for (const WheelFit& fit : {designWheels(i), playing}) {
      const CarModel m = fittedCarModel(i, fit);
      for (const tr::Vec3& p : m[CarPiece::Panels].corners) {
        for (float z : {fit.front, fit.rear}) {
          const float across = std::fabs(std::fabs(p.x) - fit.track);
          const float round = std::hypot(p.y - fit.centre, p.z - z);
          ASSERT_FALSE(across < 0.12f && round < fit.radius + 0.02f)
              << "design " << i << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
      }
    }
  }
}

// The side view's top line, in ten steps from nose to tail: what tells a hatch from a pickup.
std::array<float, 10> roofLine(const CarModel& m) {
  float front = -1e9f, back = 1e9f;
  for (const Skin& s : m.pieces) {
    for (const tr::Vec3& p : s.corners) {
      front = std::max(front, p.z);
      back = std::min(back, p.z);
    }
  }
  std::array<float, 10> top{};
  for (const Skin& s : m.pieces) {
    for (const tr::Vec3& p : s.corners) {
      const auto bin =
          std::min<std::size_t>(9, static_cast<std::size_t>((front - p.z) / (front - back) * 10.f));
      top[bin] = std::max(top[bin], p.y);
    }
  }
  return top;
}

float apart(const std::array<float, 10>& a, const std::array<float, 10>& b) {
  float sum = 0.f;
  for (std::size_t k = 0; k < a.size(); ++k) sum += std::fabs(a[k] - b[k]);
  return sum / static_cast<float>(a.size());
}

TEST(CarKit, TheGaragesCarsAndTheTrafficsAllHaveShapesOfTheirOwn) {
  std::vector<std::pair<std::string, std::array<float, 10>>> lines;
  for (int i = 0; i < kCarCount; ++i) {
    lines.emplace_back("garage " + std::to_string(i), roofLine(fittedCarModel(i, designWheels(i))));
  }
  // The taxi is the saloon with a sign: the traffic's shapes are the other four.
  for (TrafficShape t :
       {TrafficShape::Saloon, TrafficShape::Hatchback, TrafficShape::Van, TrafficShape::Pickup}) {
    lines.emplace_back("traffic " + std::to_string(static_cast<int>(t)),
                       roofLine(trafficBody(t).model));
  }
  for (std::size_t a = 0; a < lines.size(); ++a) {
    for (std::size_t b = a + 1; b < lines.size(); ++b) {
      EXPECT_GT(apart(lines[a].second, lines[b].second), 0.06f)
          << lines[a].first << " and " << lines[b].first << " have the same side view";
    }
  }
}

TEST(CarKit, APieceSplitBySideKeepsOnlyThatSidesFaces) {
  const CarModel m = fittedCarModel(0, designWheels(0));
  const auto both = carPieceMesh(m, CarPiece::HeadLamps, {}, 0.f);
  const auto left = carPieceMesh(m, CarPiece::HeadLamps, {}, -1.f);
  const auto right = carPieceMesh(m, CarPiece::HeadLamps, {}, 1.f);
  ASSERT_TRUE(both && left && right);
  EXPECT_EQ(left->indices.size() + right->indices.size(), both->indices.size());
  for (const tr::Vec3& p : left->positions) EXPECT_LT(p.x, 0.f);
  EXPECT_EQ(carPieceMesh(trafficBody(TrafficShape::Van).model, CarPiece::Livery, {}, 0.f), nullptr)
      << "the traffic wears no livery";
}

// The explorer's upright back is a tailgate with two windows: paint round the glass and down
// its middle, glass either side.
TEST(CarKit, TheExplorersBackGlassIsFramedAsTwoWindows) {
  const CarModel m = fittedCarModel(4, designWheels(4));
  bool mullion = false, edge = false, overWindow = false;
  const Skin& paint = m[CarPiece::Panels];
  for (std::size_t f = 0; f + 2 < paint.corners.size(); f += 3) {
    const tr::Vec3 a = paint.corners[f], b = paint.corners[f + 1], c = paint.corners[f + 2];
    const tr::Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const tr::Vec3 mid = (a + b + c) / 3.f;
    // Facing back, between the belt and the roof, behind the rear wheels.
    if (n.z > -0.8f || mid.y < 1.35f || mid.y > 1.85f || mid.z > -1.9f) continue;
    mullion = mullion || std::abs(mid.x) < 0.05f;
    edge = edge || std::abs(mid.x) > 0.7f;
    overWindow = overWindow || (std::abs(mid.x) > 0.2f && std::abs(mid.x) < 0.6f);
  }
  EXPECT_TRUE(mullion);
  EXPECT_TRUE(edge);
  EXPECT_FALSE(overWindow) << "the windows themselves stay glass";
}

}  // namespace
}  // namespace content
