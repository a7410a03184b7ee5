// SPDX-License-Identifier: MIT
#pragma once
// The face the UI's texts are drawn in: DejaVu Sans as fontconfig finds it (any sans face it
// offers in its place), else the game's own built-in face, so text never goes blank.
#include <stb_truetype.h>

#include <optional>
#include <string>
#include <vector>

namespace tr::font {

// The bytes of a TrueType or OpenType file of the system's sans face, with its path in *path;
// nullopt when fontconfig offers none that can be read.
std::optional<std::vector<unsigned char>> systemSans(std::string* path);

// Draws the built-in face (printable ASCII, a 5x7 grid scaled up to about `pixelHeight`) into
// the 8-bit atlas `bitmap` of `width` columns, within its first `rows` rows, and fills
// `glyphs` (96 entries, from ' ') as stbtt_BakeFontBitmap would. False when it does not fit.
bool bakeBuiltIn(unsigned char* bitmap, int width, int rows, float pixelHeight,
                 stbtt_bakedchar* glyphs);

}  // namespace tr::font
