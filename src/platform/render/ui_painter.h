// SPDX-License-Identifier: MIT
#pragma once
// Draws every canvas on top of the frame: one program over one atlas (the font's glyphs, a disc
// and a white block), the whole UI gathered into one vertex list and mostly one draw.
#include <string>
#include <vector>

#include <stb_truetype.h>

#include "platform/math.h"
#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/ui/widgets.h"

namespace tr {
class Engine;
class GameObject;
}  // namespace tr

namespace tr::render {

class UiPainter {
 public:
  // Compiles the program and bakes the atlas; false with the reason in *error.
  bool init(std::string* error);
  void release();
  // Blending on, depth test off: the caller's state.
  void draw(Engine& engine, int width, int height, UniformLocations& loc);

 private:
  struct AtlasRect {
    float u0, v0, u1, v1;
  };
  void bakeAtlas();
  // `alpha`: the opacity of the groups the object sits in.
  void paint(GameObject& o, float scale, const ScreenInfo& screen, float alpha);
  void triangle(const Rect& r, const std::string& sprite, Vec4 c);
  void focusFrame(Engine& e, int w, int h);
  void vertex(float x, float y, float u, float v, Vec4 c);
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Vec4 c);
  void roundedRect(const Rect& r, Vec4 c);
  void filledImage(const Rect& r, const AtlasRect& uv, Image::FillMethod method, float amount,
                   Vec4 c);
  void drawText(const Text& t, const Rect& r, float scale, float alpha);
  void flush();

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  std::vector<stbtt_bakedchar> glyphs_ = std::vector<stbtt_bakedchar>(96);
  bool fontReady_ = false;
  AtlasRect discUv_{}, whiteUv_{};
  std::vector<float> verts_;
};

}  // namespace tr::render
