// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/game_scene/car_bodies.h"
#include "content/game_scene/car_glyphs.h"
#include "content/game_scene/car_kit.h"

namespace content {
namespace {

tr::Vec3 normalOf(const Skin& s, std::size_t f) {
  const tr::Vec3 a = s.corners[f], b = s.corners[f + 1], c = s.corners[f + 2];
  return glm::cross(b - a, c - a);
}

TEST(CarGlyphs, TheFaceHasEveryPlateCharacterAndNoTwoAlike) {
  const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-";
  std::set<std::array<std::uint8_t, 7>> seen;
  for (char c : all) {
    const auto* rows = glyphRows(c);
    ASSERT_NE(rows, nullptr) << c;
    EXPECT_TRUE(seen.insert(*rows).second) << c << " is drawn as another character";
    EXPECT_TRUE(std::all_of(rows->begin(), rows->end(), [](std::uint8_t r) { return r < 32; }))
        << c << " reaches outside its five columns";
  }
  EXPECT_EQ(glyphRows('a'), glyphRows('A'));
  EXPECT_EQ(glyphRows('*'), nullptr);
}

// An "L" on a plate at the tail, read from behind the car (the world is left-handed: looking
// along +z, +x is to the right): its stroke on the reader's left, its foot at the bottom, every
// quad facing the reader, the text centred where it was asked for.
TEST(CarGlyphs, LaidTextReadsFromTheSideItFaces) {
  Skin s;
  const tr::Vec3 centre{0.f, 1.f, -2.f};
  const float width = layText(s, "L", centre, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 0.07f);
  EXPECT_NEAR(width, 0.05f, 1e-5f) << "five cells of a seventh of the height";
  // A quad for each row's lit run: six rows of one cell, then the foot's five.
  ASSERT_EQ(s.corners.size(), 7u * 6u);
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (std::size_t f = 0; f < s.corners.size(); f += 3) {
    EXPECT_LT(normalOf(s, f).z, 0.f) << "quad " << f / 6 << " faces away from the reader";
    for (int k = 0; k < 3; ++k) {
      const tr::Vec3 p = s.corners[f + static_cast<std::size_t>(k)];
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
      EXPECT_FLOAT_EQ(p.z, centre.z);
    }
  }
  EXPECT_NEAR((left + right) / 2.f, centre.x, 1e-5f);
  EXPECT_NEAR((bottom + top) / 2.f, centre.y, 1e-5f);
  // The widest row is the foot, at the bottom.
  for (std::size_t f = 0; f < s.corners.size(); f += 6) {
    float lo = 1e9f, hi = -1e9f, y = 0.f;
    for (int k = 0; k < 6; ++k) {
      lo = std::min(lo, s.corners[f + static_cast<std::size_t>(k)].x);
      hi = std::max(hi, s.corners[f + static_cast<std::size_t>(k)].x);
      y += s.corners[f + static_cast<std::size_t>(k)].y / 6.f;
    }
    EXPECT_NEAR(lo, left, 1e-5f) << "every row of an L starts at the reader's left";
    if (hi - lo > 0.02f) {
      EXPECT_LT(y, bottom + 0.01f) << "the foot is at the bottom";
    }
  }
}

TEST(CarKit, SideAtFollowsTheSectionsOutline) {
  const Section s{0.f, 0.2f, 1.f, 0.9f, 0.8f, 0.2f};
  struct Case {
    float y, half;
  } cases[] = {
      {0.2f, 0.9f},                     // the sill
      {0.5f, 0.85f},                    // half way up the straight side
      {0.8f, 0.8f},                     // where the top corner's arc starts
      {0.9f, 0.6f + std::sqrt(0.03f)},  // on the arc
      {1.f, 0.6f},                      // the top's flat
      {0.f, 0.9f},                      // below the sill: the sill's
  };
  for (const Case& c : cases) EXPECT_NEAR(sideAt(s, c.y), c.half, 2e-4f) << "at " << c.y;
}

TEST(CarKit, RoundedPlanCornersNarrowTheEndsAlongAQuarterCircle) {
  const std::vector<Section> keys{{2.f, 0.3f, 0.9f, 0.9f, 0.8f, 0.1f},
                                  {0.f, 0.3f, 1.2f, 0.9f, 0.8f, 0.1f},
                                  {-2.f, 0.3f, 0.9f, 0.9f, 0.8f, 0.1f}};
  const std::vector<Section> round = roundPlanCorners(keys, 0.3f, 0.2f, 4);
  ASSERT_FALSE(round.empty());
  EXPECT_FLOAT_EQ(round.front().z, 2.f) << "the length stays";
  EXPECT_FLOAT_EQ(round.back().z, -2.f);
  EXPECT_NEAR(round.front().halfBottom, 0.6f, 1e-5f) << "the nose in by its corner's radius";
  EXPECT_NEAR(round.back().halfBottom, 0.7f, 1e-5f);
  for (std::size_t i = 0; i + 1 < round.size(); ++i) {
    EXPECT_GT(round[i].z, round[i + 1].z) << "front to back";
  }
  for (const Section& s : round) {
    // On the circle: the sides come in by r(1 - cos a) where the end is r(1 - sin a) away.
    const bool nose = s.z > 1.7f - 1e-4f, tail = s.z < -1.8f + 1e-4f;
    const float r = nose ? 0.3f : 0.2f;
    const float away = nose ? 2.f - s.z : s.z + 2.f;
    const float in =
        (nose || tail) ? r - std::sqrt(std::max(r * r - (r - away) * (r - away), 0.f)) : 0.f;
    EXPECT_NEAR(s.halfBottom, 0.9f - in, 1e-4f) << "at z " << s.z;
    EXPECT_NEAR(s.top, sectionAt(keys, s.z).top, 1e-5f) << "heights follow the keys";
  }
  EXPECT_EQ(roundPlanCorners(keys, 0.f, 0.f).size(), keys.size()) << "square ends stay";
}

// Where a piece's faces look: its area facing up, to the sides and back.
struct Spread {
  float top = 0.f, sides = 0.f, tail = 0.f;
};
Spread spread(const Skin& s) {
  Spread out;
  for (std::size_t f = 0; f + 2 < s.corners.size(); f += 3) {
    const tr::Vec3 n = normalOf(s, f);
    const float area = glm::length(n) / 2.f;
    const tr::Vec3 u = n / glm::length(n);
    if (u.y > 0.7f) out.top += area;
    if (std::fabs(u.x) > 0.7f) out.sides += area;
    if (u.z < -0.7f) out.tail += area;
  }
  return out;
}

TEST(CarLooks, EachOfTheFiveWearsALiveryOfItsOwnAndTheTrafficNone) {
  std::vector<std::pair<tr::Vec4, Spread>> liveries;
  for (int i = 0; i < kCarCount; ++i) {
    const CarModel m = fittedCarModel(i, designWheels(i));
    ASSERT_FALSE(m[CarPiece::Livery].empty()) << "design " << i;
    liveries.emplace_back(carPiecePaint(i, CarPiece::Livery).colour, spread(m[CarPiece::Livery]));
  }
  for (std::size_t a = 0; a < liveries.size(); ++a) {
    for (std::size_t b = a + 1; b < liveries.size(); ++b) {
      const tr::Vec4 dc = liveries[a].first - liveries[b].first;
      const Spread& p = liveries[a].second;
      const Spread& q = liveries[b].second;
      const float laid =
          std::fabs(p.top - q.top) + std::fabs(p.sides - q.sides) + std::fabs(p.tail - q.tail);
      EXPECT_TRUE(glm::length(dc) > 0.2f || laid > 0.05f)
          << "designs " << a << " and " << b << " wear the same livery";
    }
  }
  for (TrafficShape t : {TrafficShape::Saloon, TrafficShape::Hatchback, TrafficShape::Van,
                         TrafficShape::Pickup, TrafficShape::Taxi}) {
    const TrafficBody body = trafficBody(t);
    EXPECT_TRUE(body.model[CarPiece::Livery].empty()) << "traffic shape " << static_cast<int>(t);
    EXPECT_FALSE(body.model[CarPiece::Lettering].empty()) << "a plate with its number";
  }
}

// Seen from behind, every one of the five has its clusters with reversing lamps, a high stop
// lamp, a dark bumper and its tail pipes, and a plate whose number faces the car behind; the
// numbers on the doors face out of their own side.
TEST(CarLooks, TheTailAndTheDoorsReadFromOutside) {
  for (int i = 0; i < kCarCount; ++i) {
    for (const WheelFit& fit : {designWheels(i), WheelFit{0.8f, 1.35f, -1.3f, 0.1f, 0.33f}}) {
      const CarModel m = fittedCarModel(i, fit);
      for (CarPiece p : {CarPiece::TailLamps, CarPiece::ReverseLamps, CarPiece::StopLamp,
                         CarPiece::Trim, CarPiece::Chrome, CarPiece::Plate}) {
        EXPECT_FALSE(m[p].empty()) << "design " << i << " piece " << static_cast<int>(p);
      }
      float tail = 1e9f;
      for (const tr::Vec3& p : m[CarPiece::Panels].corners) tail = std::min(tail, p.z);
      const Skin& letters = m[CarPiece::Lettering];
      int atTail = 0;
      for (std::size_t f = 0; f + 2 < letters.corners.size(); f += 3) {
        const tr::Vec3 c =
            (letters.corners[f] + letters.corners[f + 1] + letters.corners[f + 2]) / 3.f;
        const tr::Vec3 n = normalOf(letters, f);
        if (c.z < tail + 0.1f) {
          ++atTail;
          ASSERT_LT(n.z, 0.f) << "design " << i << ": the tail's lettering faces forward";
          ASSERT_LT(c.z, tail + 0.02f) << "design " << i << ": lettering sunk into the tail";
        } else if (std::fabs(n.x) > std::fabs(n.y)) {
          ASSERT_GT(n.x * c.x, 0.f) << "design " << i << ": a door's number faces inward";
        }
      }
      EXPECT_GT(atTail, 10) << "design " << i << ": no number on the plate";
    }
  }
}

}  // namespace
}  // namespace content
