// SPDX-License-Identifier: MIT
#pragma once
// Draws the scene model with OpenGL 3.3: a sky gradient, lit meshes with a shadow map and fog,
// then every canvas. Needs a current context with the functions loaded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

namespace tr {

class Engine;
class GameObject;

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;
  // Milliseconds per pass, filled only when GlRenderer::timePasses is on.
  double shadowMs = 0, opaqueMs = 0, skyMs = 0, transparentMs = 0, upscaleMs = 0, uiMs = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles shaders and bakes the font; false with the reason in *error.
  bool init(std::string* error);
  void draw(Engine& engine, int width, int height);
  // Reads back the last drawn frame (call before the swap) and writes it as PNG.
  bool writePng(const std::string& path, int width, int height, std::string* error);
  const FrameStats& stats() const { return stats_; }
  // Meshes uploaded to the GPU and still held (the static batches aside).
  std::size_t liveMeshes() const;
  // Releases the uploads of meshes that no longer exist (an unloaded scene's, say). Every draw
  // does it first.
  void releaseUnusedMeshes();
  Lighting lighting;
  // The 3D view is drawn at this share of the window's size and scaled up (the UI is always
  // drawn at full size): software OpenGL keeps its frame time with fewer pixels to shade.
  float renderScale = 1.f;
  // Waits for the GPU after every pass to time it (benchmarks only: it stalls the pipeline).
  bool timePasses = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameStats stats_;
};

}  // namespace tr
