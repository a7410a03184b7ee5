// SPDX-License-Identifier: MIT
#include "autopilot/route.h"

#include <gtest/gtest.h>

#include <cmath>

using autopilot::RoutePath;

namespace {

// A straight, a half turn of the given radius to the right, and the straight back.
std::vector<tr::Vec3> hairpin(tr::Vec3 from, float straight, float radius) {
  std::vector<tr::Vec3> p{from, from + tr::Vec3(0.f, 0.f, straight)};
  const tr::Vec3 centre = p.back() + tr::Vec3(radius, 0.f, 0.f);
  for (int k = 1; k <= 18; ++k) {
    const float a = 3.14159265f * static_cast<float>(k) / 18.f;
    p.push_back(centre + tr::Vec3(-radius * std::cos(a), 0.f, radius * std::sin(a)));
  }
  p.push_back(p.back() - tr::Vec3(0.f, 0.f, straight));
  return p;
}

}  // namespace

TEST(RoutePath, MeasuresProjectsAndReachesOnPastItsEnds) {
  RoutePath path({{0, 0, 0}, {0, 5, 30}, {40, 0, 30}});
  EXPECT_FLOAT_EQ(path.length(), 70.f) << "height plays no part";
  EXPECT_EQ(path.pointAt(30.f + 20.f), tr::Vec3(20.f, 0.f, 30.f));
  EXPECT_EQ(path.pointAt(-10.f), tr::Vec3(0.f, 0.f, -10.f)) << "before the start it runs on back";
  EXPECT_EQ(path.pointAt(80.f), tr::Vec3(50.f, 0.f, 30.f)) << "past the end it runs on";
  EXPECT_EQ(path.directionAt(50.f), tr::Vec3(1.f, 0.f, 0.f));
  EXPECT_NEAR(path.project({3.f, 0.f, 12.f}, 0.f), 12.f, 1e-4f);
  EXPECT_NEAR(path.project({60.f, 0.f, 29.f}, 40.f), 90.f, 1e-3f) << "measured beyond the goal";
  EXPECT_TRUE(RoutePath({{1, 0, 1}, {1, 0, 1}}).empty()) << "a repeated point is no route";
}

TEST(RoutePath, FollowsAHairpinInOrderAndReadsItsBend) {
  // The two legs of the hairpin run 24 m apart; a car on the way out is not taken for one on
  // the way back.
  RoutePath path(hairpin({0, 0, 0}, 80.f, 12.f));
  float along = 0.f;
  for (float z = 0.f; z <= 80.f; z += 10.f) {
    along = path.project({1.f, 0.f, z}, along);
    EXPECT_NEAR(along, z, 0.5f);
  }
  along = path.project({24.f, 0.f, 40.f}, path.length() - 45.f);
  EXPECT_NEAR(along, path.length() - 40.f, 1.f) << "on the way back";

  EXPECT_NEAR(path.curvatureAt(20.f), 0.f, 1e-4f) << "a straight";
  const float inBend = 80.f + 3.14159265f * 12.f / 2.f;
  EXPECT_NEAR(path.curvatureAt(inBend - 6.f), 1.f / 12.f, 0.015f) << "a 12 m bend";
}
