#pragma once
// The generated surface textures: asphalt, lane markings, grass, a checker and facade windows,
// tiling.
#include <array>
#include <string>

#include "platform/render/gl.h"

namespace tr::render {

// The kinds, by material texture name: 1 asphalt, 2 lanes, 3 grass, 4 checker, 5 windows;
// 0 is none.
constexpr int kTextureKinds = 6;
int textureKind(const std::string& name);

// One mipmapped, repeating texture per kind (index 0 stays 0).
std::array<GLuint, kTextureKinds> makeSurfaceTextures();

}  // namespace tr::render
