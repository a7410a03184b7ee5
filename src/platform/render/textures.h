// SPDX-License-Identifier: MIT
#pragma once
// The generated surface textures: asphalt, lane markings, grass, a checker, facade windows, the
// sky's clouds, paving, office glazing, shop fronts, rock and dirt, tiling.
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl.h"

namespace tr::render {

// The kinds, by material texture name: 1 asphalt, 2 lanes, 3 grass, 4 checker, 5 windows,
// 6 clouds (the sky's cover), 7 paving, 8 offices, 9 shops, 10 rock, 11 dirt; 0 is none.
constexpr int kTextureKinds = 12;
constexpr int kCloudKind = 6;
constexpr int kFirstTownKind = 7;
int textureKind(const std::string& name);

// The kind's pattern, RGBA at 256 x 256, then each mip level down to 1 x 1 (every texel the
// mean of the four below it).
using MipChain = std::vector<std::vector<unsigned char>>;
MipChain surfacePattern(int kind);

// One mipmapped, repeating texture per kind. Made at start-up they held back the first frame by
// a tenth of a second (software GL makes mip levels by drawing, and compiles a program for that
// first): now the patterns and their mip levels are painted from start() by a worker thread, one
// after another (a small machine keeps a core for the frames), and each is uploaded when first
// drawn with; the town's (kinds from kFirstTownKind) only when first drawn with. A frame never
// waits for the worker: a pattern it has not finished when wanted is painted there and then (a
// level opened straight from the command line, say).
class SurfaceTextures {
 public:
  SurfaceTextures() = default;
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;
  ~SurfaceTextures();

  void start();
  // The kind's texture (0 for kind 0), uploaded on first use. Needs the context.
  GLuint get(int kind);
  // Deletes the uploaded textures (needs the context).
  void release();

 private:
  // Shared with the worker, which may outlive this (it stops after the pattern in hand).
  struct Painted {
    std::mutex mutex;
    std::array<std::optional<MipChain>, kTextureKinds> chains;
    std::array<bool, kTextureKinds> taken{};  // by get(): the worker leaves it
    bool stop = false;
  };
  std::shared_ptr<Painted> painted_;
  std::array<GLuint, kTextureKinds> textures_{};
};

}  // namespace tr::render
