// SPDX-License-Identifier: MIT
#include "platform/render/font_face.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Checks the two sources of glyphs: the system sans face, which must be found and parse as a font,
// and the built-in face, baked into a one-byte-per-pixel atlas and examined glyph by glyph.
TEST(FontFace, FontconfigFindsTheSansFaceTheGameIsDrawnFor) {
  std::string path;
  auto bytes = tr::font::systemSans(&path);
  ASSERT_TRUE(bytes) << "fonts-dejavu-core is installed by scripts/setup";
  EXPECT_NE(path.find("DejaVuSans"), std::string::npos) << path;
  stbtt_fontinfo info;
  EXPECT_TRUE(stbtt_InitFont(&info, bytes->data(), 0)) << path << " is not a face the baker reads";
}

// Without any system font the built-in face still draws every printable character, each its
// own shape, on one baseline.
TEST(FontFace, TheBuiltInFaceDrawsEveryPrintableCharacter) {
  constexpr int kW = 1024, kRows = 890;
  std::vector<unsigned char> bitmap(kW * kRows);
  std::vector<stbtt_bakedchar> glyphs(96);
  ASSERT_TRUE(tr::font::bakeBuiltIn(bitmap.data(), kW, kRows, 64.f, glyphs.data()));
  // Shapes as strings: GCC 12 at -O3 misreads the vector compare as an overread.
  std::set<std::string> shapes;
  // Glyph slots start at the space, character 32, so 'A' (65) is in slot 33. The loop covers the
  // 94 visible characters, 33 to 126; the space has no pixels and is checked on its own.
  for (int c = 33; c < 127; ++c) {
    const stbtt_bakedchar& g = glyphs[static_cast<std::size_t>(c - 32)];
    ASSERT_GT(g.x1, g.x0) << char(c);
    EXPECT_GT(g.xadvance, static_cast<float>(g.x1 - g.x0)) << char(c) << " touches the next";
    EXPECT_FLOAT_EQ(g.yoff, glyphs['A' - 32].yoff) << char(c) << " is off the baseline";
    std::string shape;
    int lit = 0;
    for (int y = g.y0; y < g.y1; ++y) {
      for (int x = g.x0; x < g.x1; ++x) {
        shape.push_back(static_cast<char>(bitmap[static_cast<std::size_t>(y * kW + x)]));
        lit += shape.back() != 0;
      }
    }
    EXPECT_GT(lit, 0) << char(c) << " is blank";
    // insert reports false when the same pixels were already stored for an earlier character.
    EXPECT_TRUE(shapes.insert(shape).second) << char(c) << " looks like another character";
  }
  EXPECT_GT(glyphs[0].xadvance, 0.f) << "a space still moves the pen";
  // Same size and width, but 40 rows in place of 890.
  EXPECT_FALSE(tr::font::bakeBuiltIn(bitmap.data(), kW, 40, 64.f, glyphs.data()))
      << "an atlas too small is refused, not overrun";
}
