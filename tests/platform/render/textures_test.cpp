// SPDX-License-Identifier: MIT
// The surface patterns' mip levels, painted on the processor: a checker of 32-texel squares
// (dark 0.3, light 1) keeps its squares down to the level where a texel is one square, and
// below that every texel is the mean of a dark and a light pair.
#include "platform/render/textures.h"

#include <gtest/gtest.h>

namespace {

int texel(const std::vector<unsigned char>& level, int size, int x, int y, int channel) {
  return level[static_cast<std::size_t>((y * size + x) * 4 + channel)];
}

TEST(SurfaceTextures, TheCheckersMipLevelsHalveDownToOneTexelAndAverageTheSquares) {
  const tr::render::MipChain levels =
      tr::render::surfacePattern(tr::render::textureKind("checker"));
  ASSERT_EQ(levels.size(), 9u);  // 256 down to 1
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::size_t size = 256u >> l;
    ASSERT_EQ(levels[l].size(), size * size * 4) << "level " << l;
  }
  const int dark = static_cast<int>(0.3f * 255), light = 255;
  // Level 3 (32 x 32): four texels a square, still sharp.
  EXPECT_EQ(texel(levels[3], 32, 0, 0, 0), light);
  EXPECT_EQ(texel(levels[3], 32, 4, 0, 0), dark);
  EXPECT_EQ(texel(levels[3], 32, 4, 4, 0), light);
  // Level 5 (8 x 8): one texel a square.
  EXPECT_EQ(texel(levels[5], 8, 1, 0, 1), dark);
  EXPECT_EQ(texel(levels[5], 8, 1, 1, 2), light);
  // Level 6 on: grey, the rounded mean of two dark and two light.
  const int grey = (2 * dark + 2 * light + 2) / 4;
  for (std::size_t l = 6; l < levels.size(); ++l) {
    const int size = 256 >> l;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(texel(levels[l], size, x, y, 0), grey) << "level " << l;
        ASSERT_EQ(texel(levels[l], size, x, y, 3), 255) << "opaque, level " << l;
      }
    }
  }
}

}  // namespace
