// SPDX-License-Identifier: MIT
// The far land's outline as the sky's program reads it: every kind fits its bytes without
// clipping, the ring closes where the bearing wraps (but for the town's blocks, which may
// break there), the nearer range is the lower one, and no skyline is flat.
#include "platform/render/sky_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using tr::render::kSkyProfileSize;

TEST(SkyProfile, EachKindFitsItsBytesClosesItsRingAndKeepsTheNearRangeLower) {
  struct Case {
    int kind;
    bool closes;  // continuous across the bearing's wrap
  };
  for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}}) {
    const std::vector<unsigned char> p = tr::render::skyProfile(c.kind);
    ASSERT_EQ(p.size(), 2u * kSkyProfileSize);
    int highest = 0, nearHighest = 0;
    for (int i = 0; i < kSkyProfileSize; ++i) {
      highest = std::max<int>(highest, p[2 * i]);
      nearHighest = std::max<int>(nearHighest, p[2 * i + 1]);
    }
    // Some of the land rises well up its height, and none of it is cut off at the top.
    EXPECT_GT(highest, 150) << "kind " << c.kind;
    EXPECT_LT(highest, 255) << "kind " << c.kind;
    EXPECT_LT(nearHighest, highest) << "kind " << c.kind;
    if (c.closes) {
      EXPECT_LE(std::abs(p[0] - p[2 * kSkyProfileSize - 2]), 3) << "kind " << c.kind;
      EXPECT_LE(std::abs(p[1] - p[2 * kSkyProfileSize - 1]), 3) << "kind " << c.kind;
    }
    // Texel i is the land at its centre's bearing.
    const int i = kSkyProfileSize / 3;
    const float a = -3.14159265f + (i + 0.5f) / kSkyProfileSize * 6.2831853f;
    EXPECT_NEAR(p[2 * i], tr::render::farLand(a, c.kind) * 255.f, 0.6f) << "kind " << c.kind;
  }
  const std::vector<unsigned char> none = tr::render::skyProfile(0);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](unsigned char b) { return b == 0; }));
}

}  // namespace
