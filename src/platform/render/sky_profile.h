// SPDX-License-Identifier: MIT
#pragma once
// The outline of the land beyond the map, round the horizon by bearing: painted once into a
// small texture, so the sky's program looks it up instead of summing its waves at every pixel.
#include <vector>

namespace tr::render {

constexpr int kSkyProfileSize = 4096;  // texels round the horizon: about a pixel each at 720p

// The far land's height at bearing `a` (radians, -pi to pi), in sines of its elevation before
// the scene's skyline height: kind 1 rolling hills, 2 a town's skyline, 3 peaks; 0 for none.
float farLand(float a, int kind);

// Two bytes a texel, texel i at bearing -pi + (i + 0.5) / kSkyProfileSize turns: the far range's
// height, then the nearer, lower range's (the same land turned 2.4 radians, at 0.55 of it),
// both as 0..255 for 0..1.
std::vector<unsigned char> skyProfile(int kind);

}  // namespace tr::render
