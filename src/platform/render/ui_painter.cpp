// SPDX-License-Identifier: MIT
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/render/font_face.h"
#include "platform/render/shaders.h"
#include "platform/ui/event_system.h"

namespace tr::render {

namespace {

// Turns the canvases' object trees into triangles in screen coordinates and submits them together.
// init has to succeed before draw, since it builds the program, the vertex layout and the atlas
// whose uv rectangles the shape methods read. Within draw, paint walks each tree and appends
// through quad and vertex to verts_, then flush uploads and empties that list. Nothing is sorted,
// so the order of appending is the order of painting: parents lie under their children, earlier
// canvases under later ones, and the focus frame over them.
constexpr int kFontAtlas = 1024;
// Glyphs are baked once at this height and scaled when drawn, so text sizes become ratios to it.
constexpr float kFontBakeSize = 64.f;
constexpr int kShapeSize = 128;  // the disc's side in the atlas

}  // namespace

bool UiPainter::init(std::string* error) {
  program_ = compileProgram(shaders::kUiVertex, shaders::kUiFragment, error, "");
  if (!program_) return false;
  gl::GenVertexArrays(1, &vao_);
  // The vertex array records each attribute pointer together with the buffer bound at that moment,
  // so vbo_ must be bound before the VertexAttribPointer calls.
  gl::BindVertexArray(vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Eight floats make 32 bytes a vertex. The offsets below, the order of values in vertex() and
  // the division by 8 in flush() must all change together with this.
  constexpr GLsizei kStride = 8 * sizeof(float);  // position, uv, colour
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
  gl::BindVertexArray(0);
  bakeAtlas();
  return true;
}

void UiPainter::release() {
  if (program_) gl::DeleteProgram(program_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
  if (atlas_) gl::DeleteTextures(1, &atlas_);
  // Zeroed handles make a second release do nothing.
  program_ = vao_ = vbo_ = atlas_ = 0;
}

void UiPainter::draw(Engine& e, int w, int h, UniformLocations& loc) {
  const std::vector<Canvas*> canvases = rootCanvases(e);
  gl::UseProgram(program_);
  gl::Uniform2f(loc(program_, "uScreen"), static_cast<float>(w), static_cast<float>(h));
  // The sampler reads texture unit 1, so the atlas must be bound while that unit is active. Unit 1
  // is still the active one when draw returns.
  gl::Uniform1i(loc(program_, "uFont"), 1);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, atlas_);
  gl::BindVertexArray(vao_);
  const ScreenInfo& screen = e.screen();
  for (Canvas* c : canvases) {
    if (c->drawn) paint(c->gameObject(), c->scaleFactor(screen), screen, 1.f);
  }
  // Appended after the canvases and before the flush, so the frame covers them and goes out in the
  // same draw call.
  focusFrame(e, w, h);
  flush();
  gl::BindVertexArray(0);
}

// An object's image and text, then its children's.
void UiPainter::paint(GameObject& o, float scale, const ScreenInfo& screen, float alpha) {
  // Returning here also skips the children, so an inactive object hides its whole subtree.
  if (!o.activeInHierarchy()) return;
  if (auto* rt = o.getComponent<RectTransform>()) {
    const Rect r = rt->screenRect(screen);
    auto* img = o.getComponent<Image>();
    // The return drops the text and the children too. A disabled image that is not a group loses
    // only its own picture, and the walk goes on.
    if (img && img->group && !img->isActiveAndEnabled()) return;  // hidden with its group
    if (img && img->isActiveAndEnabled()) {
      Vec4 colour = img->color;
      colour.a *= alpha;
      const bool disc = img->sprite == "circle";
      // A partial fill is tested before the shapes: below 1, a "rounded" or triangle image is cut
      // from the plain white rectangle, and only the disc keeps its own outline.
      if (img->fillMethod != Image::FillMethod::None && img->fill() < 1.f) {
        filledImage(r, disc ? discUv_ : whiteUv_, img->fillMethod, img->fill(), colour);
      } else if (disc) {
        quad(r.x, r.y, r.x + r.width, r.y + r.height, discUv_.u0, discUv_.v0, discUv_.u1,
             discUv_.v1, colour);
      } else if (img->sprite == "rounded") {
        roundedRect(r, colour);
      } else if (img->sprite.rfind("triangle-", 0) == 0) {
        triangle(r, img->sprite, colour);
      } else {
        quad(r.x, r.y, r.x + r.width, r.y + r.height, whiteUv_.u0, whiteUv_.v0, whiteUv_.u1,
             whiteUv_.v1, colour);
      }
      // Done after the image took its colour, so the group's opacity is not applied to it twice.
      // Text and children get the product: a group at 0.5 inside another at 0.5 leaves them 0.25.
      if (img->group) alpha *= img->color.a;
    }
    if (auto* text = o.getComponent<Text>(); text && text->isActiveAndEnabled()) {
      drawText(*text, r, scale, alpha);
    }
  }
  // alpha is passed by value, so a group's fade reaches its descendants but not its siblings.
  // Objects without a RectTransform still hand it on.
  for (const auto& ch : o.children()) paint(*ch, scale, screen, alpha);
}

// A triangle filling the rect, its tip at the middle of the named side.
void UiPainter::triangle(const Rect& r, const std::string& sprite, Vec4 c) {
  // All three vertices share one point in the white block, so the texture adds nothing and only
  // the colour shows.
  const float u = (whiteUv_.u0 + whiteUv_.u1) / 2, v = (whiteUv_.v0 + whiteUv_.v1) / 2;
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const float xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
  float p[6];
  // y grows upwards here: "up" has its base at y0 and its tip at y1. Any other name with the
  // prefix falls to the last branch and points right.
  if (sprite == "triangle-left") {
    p[0] = x1, p[1] = y0, p[2] = x1, p[3] = y1, p[4] = x0, p[5] = ym;
  } else if (sprite == "triangle-up") {
    p[0] = x0, p[1] = y0, p[2] = x1, p[3] = y0, p[4] = xm, p[5] = y1;
  } else if (sprite == "triangle-down") {
    p[0] = x0, p[1] = y1, p[2] = x1, p[3] = y1, p[4] = xm, p[5] = y0;
  } else {
    p[0] = x0, p[1] = y0, p[2] = x0, p[3] = y1, p[4] = x1, p[5] = ym;
  }
  for (int k = 0; k < 3; ++k) vertex(p[2 * k], p[2 * k + 1], u, v, c);
}

// The keyboard focus: a bright frame around the focused button.
void UiPainter::focusFrame(Engine& e, int w, int h) {
  GameObject* f = e.eventSystem().focus().focused();
  auto* rt = f ? f->getComponent<RectTransform>() : nullptr;
  if (!rt) return;
  // A focus on a canvas left unpainted keeps its frame unpainted too. The outermost canvas
  // above is the one it is painted with.
  const Canvas* paintedWith = nullptr;
  for (GameObject* o = f; o; o = o->parent()) {
    if (auto* c = o->getComponent<Canvas>()) paintedWith = c;
  }
  // With no canvas above the focused object the pointer stays null, and the frame is still drawn.
  if (paintedWith && !paintedWith->drawn) return;
  const Rect r = rt->screenRect(e.screen());
  // The thickness follows the shorter side, with a floor of 3: for 2340 by 1080 it is round(4.32)
  // = 4, the gap is 6, and the frame's outer edge lies 10 outside the button.
  const float t = std::max(3.f, std::round(0.004f * static_cast<float>(std::min(w, h))));
  const float g = t * 1.5f;  // a gap between the button and its frame
  const Vec4 c{1.f, 0.86f, 0.2f, 1.f};
  const float x0 = r.x - g - t, y0 = r.y - g - t, x1 = r.x + r.width + g + t,
              y1 = r.y + r.height + g + t;
  const auto bar = [&](float a, float b, float cx, float d) {
    quad(a, b, cx, d, whiteUv_.u0, whiteUv_.v0, whiteUv_.u1, whiteUv_.v1, c);
  };
  // The bars overlap at the corners, which does not show because the colour is opaque.
  bar(x0, y0, x1, y0 + t);
  bar(x0, y1 - t, x1, y1);
  bar(x0, y0, x0 + t, y1);
  bar(x1 - t, y0, x1, y1);
}

void UiPainter::bakeAtlas() {
  std::vector<unsigned char> bitmap(kFontAtlas * kFontAtlas);
  int used = 0;
  std::string path;
  if (auto ttf = font::systemSans(&path)) {
    // The baker gets 1024 - 128 - 2 = 894 rows, which keeps glyphs clear of the disc that starts
    // at row 896. It bakes 96 characters from code 32, so a glyph's index is its code minus 32. A
    // result of 0 or less means that not all of them fitted.
    used = stbtt_BakeFontBitmap(ttf->data(), 0, kFontBakeSize, bitmap.data(), kFontAtlas,
                                kFontAtlas - kShapeSize - 2, 32, 96, glyphs_.data());
    if (used <= 0) log::warn("the font " + path + " did not fit its atlas");
  } else {
    log::warn(
        "no sans-serif font found through fontconfig (DejaVu Sans, from fonts-dejavu-core, "
        "is the one the game is drawn for): texts use the game's built-in face");
  }
  // Reached both without a font and after one that did not fit, hence the clearing of partly baked
  // glyphs. It wipes the whole bitmap, so the shapes must be written after it.
  if (used <= 0) {
    std::fill(bitmap.begin(), bitmap.end(), 0);
    used = font::bakeBuiltIn(bitmap.data(), kFontAtlas, kFontAtlas - kShapeSize - 2, kFontBakeSize,
                             glyphs_.data())
               ? 1
               : 0;
  }
  fontReady_ = used > 0;
  // The shapes share the atlas's last rows.
  const int top = kFontAtlas - kShapeSize;
  for (int y = 0; y < kShapeSize; ++y) {
    for (int x = 0; x < kShapeSize; ++x) {
      // Texel centres are mapped to -1..1, so d is 1 at the rim of the disc.
      const float dx = (x + 0.5f) / kShapeSize * 2.f - 1.f,
                  dy = (y + 0.5f) / kShapeSize * 2.f - 1.f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Coverage rises from 0 at the rim to full at d = 1 - 3/128, about 1.5 texels inside, which
      // gives the disc a soft edge.
      const float edge = std::clamp((1.f - d) * kShapeSize / 3.f, 0.f, 1.f);
      bitmap[static_cast<std::size_t>((top + y) * kFontAtlas + x)] =
          static_cast<unsigned char>(edge * 255.f);
    }
  }
  // An 8 by 8 white block, 8 columns clear of the disc. whiteUv_ covers only its middle 4 by 4
  // texels.
  for (int y = top; y < top + 8; ++y) {
    for (int x = kShapeSize + 8; x < kShapeSize + 16; ++x) {
      bitmap[static_cast<std::size_t>(y * kFontAtlas + x)] = 255;
    }
  }
  const float a = static_cast<float>(kFontAtlas);
  discUv_ = {0.f, top / a, kShapeSize / a, (top + kShapeSize) / a};
  // Texel centres only, so filtering never reaches the block's surroundings.
  whiteUv_ = {(kShapeSize + 10) / a, (top + 2) / a, (kShapeSize + 14) / a, (top + 6) / a};
  gl::GenTextures(1, &atlas_);
  gl::BindTexture(GL_TEXTURE_2D, atlas_);
  // The rows are bytes without padding; alignment 1 keeps the upload right for any atlas width,
  // not just multiples of 4.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kFontAtlas, kFontAtlas, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.data());
  // The default minifying filter expects mipmaps, and none are made, so the texture would be
  // incomplete without this.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void UiPainter::vertex(float x, float y, float u, float v, Vec4 c) {
  verts_.insert(verts_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}
// Two triangles along one diagonal, six vertices because flush draws without indices. u0 and v0
// belong to the corner x0, y0, so passing v0 and v1 swapped flips the picture, as drawText does.
void UiPainter::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Vec4 c) {
  vertex(x0, y0, u0, v0, c);
  vertex(x1, y0, u1, v0, c);
  vertex(x1, y1, u1, v1, c);
  vertex(x0, y0, u0, v0, c);
  vertex(x1, y1, u1, v1, c);
  vertex(x0, y1, u0, v1, c);
}
// A rectangle with round corners: nine pieces, the corners quarters of the disc.
void UiPainter::roundedRect(const Rect& r, Vec4 c) {
  // The radius is 0.28 of half the shorter side: a 200 by 100 rectangle gets 14.
  const float radius = 0.28f * std::min(r.width, r.height) / 2.f;
  const float xs[4] = {r.x, r.x + radius, r.x + r.width - radius, r.x + r.width};
  const float ys[4] = {r.y, r.y + radius, r.y + r.height - radius, r.y + r.height};
  const float um = (discUv_.u0 + discUv_.u1) / 2, vm = (discUv_.v0 + discUv_.v1) / 2;
  // The repeated middle makes the inner row and column sample a line through the disc's centre.
  // The sides can then stretch without distortion while the corners keep their curve.
  const float us[4] = {discUv_.u0, um, um, discUv_.u1};
  const float vs[4] = {discUv_.v0, vm, vm, discUv_.v1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      quad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1],
           c);
    }
  }
}
// An image filled part way: the quad shrinks for the straight fills; the radial fill is a
// fan clockwise from the top, its points on the rectangle's edge.
void UiPainter::filledImage(const Rect& r, const AtlasRect& uv, Image::FillMethod method,
                            float amount, Vec4 c) {
  auto map = [&](float fx, float fy) {
    return Vec2(uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy);
  };
  if (amount <= 0.f) return;
  if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
    const bool across = method == Image::FillMethod::Horizontal;
    // Position and uv are cut at the same fraction, so the picture is cropped, not squeezed. The
    // fill grows from the left or from the bottom.
    const Vec2 end = map(across ? amount : 1.f, across ? 1.f : amount);
    quad(r.x, r.y, across ? r.x + r.width * amount : r.x + r.width,
         across ? r.y + r.height : r.y + r.height * amount, uv.u0, uv.v0, end.x, end.y, c);
    return;
  }
  constexpr int kSteps = 72;
  // A full turn has 72 steps of 5 degrees. An amount of 0.3 gives ceil(21.6) = 22, and the steps
  // divide the amount evenly so that the last one ends exactly on it.
  const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
  auto edgePoint = [&](float turn) {
    // Sine for x and cosine for y start at the top and turn clockwise: a turn of 0.25 gives the
    // direction (1, 0) and the edge point (1, 0.5).
    const float a = turn * 6.2831853f;
    const float dx = std::sin(a), dy = std::cos(a);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));  // to the unit square's edge
    return Vec2(0.5f + dx * t, 0.5f + dy * t);
  };
  const Vec2 mid = map(0.5f, 0.5f);
  for (int k = 0; k < steps; ++k) {
    const Vec2 a = edgePoint(amount * k / steps), b = edgePoint(amount * (k + 1) / steps);
    const Vec2 ua = map(a.x, a.y), ub = map(b.x, b.y);
    vertex(r.x + r.width / 2, r.y + r.height / 2, mid.x, mid.y, c);
    vertex(r.x + r.width * a.x, r.y + r.height * a.y, ua.x, ua.y, c);
    vertex(r.x + r.width * b.x, r.y + r.height * b.y, ub.x, ub.y, c);
  }
}
void UiPainter::flush() {
  // Otherwise relies on draw having bound the program, the atlas and the vertex array.
  if (verts_.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)),
                 verts_.data(), GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 8));
  // Without this the next frame would draw this one's triangles again. The capacity stays for
  // reuse.
  verts_.clear();
}

void UiPainter::drawText(const Text& t, const Rect& r, float scale, float alpha) {
  if (!fontReady_ || t.text.empty()) return;
  Vec4 colour = t.color;
  colour.a *= alpha;  // faded with the group it is in
  // The factor from baked to screen pixels: size 32 on a canvas scaled by 2 gives 32 * 2 / 64 = 1.
  const float size = t.fontSize * scale / kFontBakeSize;
  // Lines split at line feeds; carriage returns are dropped.
  std::vector<std::string> lines(1);
  for (char c : t.text) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  const float lineHeight = kFontBakeSize * 1.15f * size;
  float y = r.y + r.height / 2 + lineHeight * (static_cast<float>(lines.size()) - 1) / 2 -
            lineHeight * 0.3f;
  for (const std::string& line : lines) {
    float width = 0.f;
    for (char c : line) {
      // Must skip the same characters as the drawing loop below, or the alignment would be off.
      // Bytes outside 32 to 126, including those of multi-byte UTF-8 characters, take no width.
      if (c >= 32 && c < 127) width += glyphs_[static_cast<std::size_t>(c - 32)].xadvance * size;
    }
    float x = t.alignment == Text::Align::Left    ? r.x
              : t.alignment == Text::Align::Right ? r.x + r.width - width
                                                  : r.x + (r.width - width) / 2;
    float penX = 0.f, penY = 0.f;
    for (char c : line) {
      if (c < 32 || c >= 127) continue;
      stbtt_aligned_quad q;
      // The call advances penX in baked pixels, so scaling is applied only to the resulting quad.
      stbtt_GetBakedQuad(glyphs_.data(), kFontAtlas, kFontAtlas, c - 32, &penX, &penY, &q, 1);
      // Baked quads grow downwards from the baseline; the screen grows upwards.
      quad(x + q.x0 * size, y - q.y1 * size, x + q.x1 * size, y - q.y0 * size, q.s0, q.t1, q.s1,
           q.t0, colour);
    }
    y -= lineHeight;
  }
}

}  // namespace tr::render
