// SPDX-License-Identifier: MIT
#include "platform/render/textures.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/crash_reporter.h"

namespace tr::render {

namespace {

constexpr int kPatternSize = 256;

float hash(float x, float y) {
  float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
  return h - std::floor(h);
}

// Smooth value noise that wraps every `period` cells, so the patterns tile.
float noise(float x, float y, int period) {
  auto wrap = [period](float v) {
    return std::fmod(std::fmod(v, static_cast<float>(period)) + period, static_cast<float>(period));
  };
  float ix = std::floor(x), iy = std::floor(y);
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash(wrap(ix), wrap(iy)), b = hash(wrap(ix + 1), wrap(iy));
  float c = hash(wrap(ix), wrap(iy + 1)), d = hash(wrap(ix + 1), wrap(iy + 1));
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

struct Texel {
  float r = 1.f, g = 1.f, b = 1.f;
  float grain = 0.5f;  // fine detail over the colour, 0 … 1; 0.5 changes nothing
};

float bump(float x, float centre, float width) {
  const float d = (x - centre) / width;
  return std::exp(-d * d);
}

// Worn asphalt across a two-lane road (u from edge to edge, v 10 m along): coarse aggregate,
// a dark oily strip down each lane's middle, smoother tyre tracks either side of it, dust at
// the edges, a patched repair with its dark seam, and a crack.
Texel asphalt(float u, float v) {
  const float aggregate = hash(std::floor(u * 256.f), std::floor(v * 256.f)) - 0.5f;
  float n = 0.6f + 0.12f * noise(u * 16, v * 16, 16) + 0.08f * noise(u * 64, v * 64, 64);
  const float lane = std::fmod(u * 2.f, 1.f);
  const float tracks = bump(lane, 0.24f, 0.07f) + bump(lane, 0.76f, 0.07f);
  const float oil = bump(lane, 0.5f, 0.06f) * (0.7f + 0.3f * noise(u * 8, v * 40, 8));
  n *= 1.f - 0.12f * oil - 0.05f * tracks;
  n += aggregate * 0.07f * (1.f - 0.6f * std::min(tracks, 1.f));
  const float edge = std::max(bump(u, 0.f, 0.05f), bump(u, 1.f, 0.05f));
  Texel t;
  t.r = n + 0.06f * edge;
  t.g = n + 0.05f * edge;
  t.b = n + 0.02f * edge;
  // A patch over one lane: newer, darker, smoother, inside a dark seam.
  const bool inPatch = u > 0.57f && u < 0.88f && v > 0.12f && v < 0.41f;
  const bool seam = inPatch && (u < 0.58f || u > 0.87f || v < 0.13f || v > 0.40f);
  if (inPatch) {
    const float p = seam ? n * 0.78f : n * 0.9f + 0.03f * noise(u * 32, v * 32, 32);
    t.r = t.g = t.b = p;
  }
  // A crack wandering along the other lane.
  const float crackU = 0.3f + 0.02f * std::sin(v * 6.2831853f * 3.f) + 0.01f * noise(v * 40, 0, 40);
  if (v > 0.55f && v < 0.93f && std::fabs(u - crackU) < 0.0035f) t.r = t.g = t.b = n * 0.55f;
  // Grit: stones a few centimetres across at the grain's scale.
  t.grain = 0.5f + 0.5f * (noise(u * 96, v * 96, 96) - 0.5f) + 0.3f * aggregate;
  return t;
}

// Grass, 6 m to the tile: clumps of darker and drier growth over the field's colour, and blades
// in the grain.
Texel grass(float u, float v) {
  const float clumps = noise(u * 12, v * 12, 12);
  const float dry = std::clamp((noise(u * 6 + 3.f, v * 6, 6) - 0.55f) * 3.f, 0.f, 1.f);
  const float n = 0.78f + 0.22f * clumps + 0.1f * noise(u * 48, v * 48, 48);
  Texel t;
  t.r = n * (1.f + 0.22f * dry);
  t.g = n * (1.f - 0.04f * dry);
  t.b = n * (1.f - 0.25f * dry);
  // Blades: streaks a few texels long, lighter tips among dark gaps.
  const float blades = noise(u * 128, v * 128, 128) * 0.7f + noise(u * 64, v * 64, 64) * 0.3f;
  t.grain = 0.5f + 1.1f * (blades - 0.5f);
  return t;
}

// Paving slabs half a metre across (8 m to the tile), each its own shade, in dark joints.
Texel paving(float u, float v) {
  const float su = u * 16.f, sv = v * 16.f + (static_cast<int>(u * 16.f) % 2) * 0.5f;
  const float fu = su - std::floor(su), fv = sv - std::floor(sv);
  const bool joint = fu < 0.05f || fv < 0.05f;
  const float shade = 0.9f + 0.12f * hash(std::floor(su), std::floor(sv));
  const float n = joint ? 0.55f : shade - 0.05f * noise(u * 64, v * 64, 64);
  Texel t{n, n, n * 0.98f};
  t.grain =
      joint ? 0.35f : 0.5f + 0.35f * (hash(std::floor(u * 256.f), std::floor(v * 256.f)) - 0.5f);
  return t;
}

// Offices: bands of tinted glass between floors, mullions every metre and a half.
Texel offices(float u, float v) {
  const float floorV = std::fmod(v * 4.f, 1.f), bayU = std::fmod(u * 8.f, 1.f);
  Texel t;
  if (floorV > 0.3f && floorV < 0.9f && bayU > 0.06f) {
    const float sky = 0.08f * noise(u * 2, v * 4, 2) + 0.1f * (floorV - 0.3f);
    t.r = 0.28f + sky;
    t.g = 0.36f + sky;
    t.b = 0.44f + sky;
  }
  return t;
}

// Shop fronts (the street side's lowest 3.6 m, 7.2 m to the tile, so the lower half of the
// tile): a fascia and its sign along the top, a door and a display window under it.
Texel shops(float u, float v) {
  Texel t;
  const float h = v * 2.f;  // 0 at the pavement, 1 at the fascia's top
  if (h > 1.f) return t;
  const int unit = static_cast<int>(u * 2.f);
  const float x = std::fmod(u * 2.f, 1.f);
  if (h > 0.8f) {
    // Each shop's fascia its own colour, the sign's lettering a row of light strokes.
    const float hue = hash(static_cast<float>(unit), 7.f);
    t.r = 0.35f + 0.6f * hue;
    t.g = 0.3f + 0.4f * hash(static_cast<float>(unit), 3.f);
    t.b = 0.55f - 0.35f * hue;
    const bool letter =
        x > 0.25f && x < 0.75f && h > 0.86f && h < 0.94f && std::fmod(x * 40.f, 1.f) < 0.6f;
    if (letter) t.r = t.g = t.b = 0.95f;
    return t;
  }
  const bool door = x > 0.08f && x < 0.26f && h < 0.72f;
  const bool window = x > 0.32f && x < 0.94f && h > 0.12f && h < 0.74f;
  if (door) {
    t.r = 0.25f;
    t.g = 0.17f;
    t.b = 0.1f;
    if (x > 0.11f && x < 0.23f && h > 0.25f && h < 0.66f) t.r = t.g = t.b = 0.3f;  // its glass
  } else if (window) {
    const float lit = 0.1f * noise(u * 8, v * 8, 8) + 0.15f * (h - 0.12f);
    t.r = 0.4f + lit;
    t.g = 0.45f + lit;
    t.b = 0.5f + lit;
  } else {
    t.r = t.g = t.b = 0.62f;  // the piers and the stall riser
  }
  return t;
}

// The generated textures: 1 asphalt, 2 lane markings, 3 grass, 4 checker, 5 windows (a 4 × 4
// grid of panes on a facade), 6 clouds (their cover, heaped from four octaves of noise),
// 7 paving, 8 office glazing, 9 shop fronts.
std::vector<unsigned char> paint(int kind) {
  std::vector<unsigned char> px(static_cast<std::size_t>(kPatternSize * kPatternSize * 4), 255);
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      const float u = static_cast<float>(x) / kPatternSize,
                  v = static_cast<float>(y) / kPatternSize;
      Texel t;
      if (kind == 1) {
        t = asphalt(u, v);
      } else if (kind == 2) {
        float n = 0.62f + 0.2f * noise(u * 32, v * 32, 32) + 0.1f * noise(u * 128, v * 128, 128);
        const bool edge = u < 0.035f || u > 0.965f;
        const bool centre = std::fabs(u - 0.5f) < 0.012f && v > 0.5f;
        if (edge || centre) n = 1.f;
        t = {n, n, n};
      } else if (kind == 3) {
        t = grass(u, v);
      } else if (kind == 4) {
        const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
        t.r = t.g = t.b = dark ? 0.3f : 1.f;
      } else if (kind == 6) {
        const float n = 0.5f * noise(u * 4, v * 4, 4) + 0.27f * noise(u * 8, v * 8, 8) +
                        0.15f * noise(u * 16, v * 16, 16) + 0.08f * noise(u * 32, v * 32, 32);
        const float c = std::clamp((n - 0.46f) / 0.26f, 0.f, 1.f);
        t.r = t.g = t.b = c * c * (3.f - 2.f * c);
      } else if (kind == 5) {
        const float cu = std::fmod(u * 4.f, 1.f), cv = std::fmod(v * 4.f, 1.f);
        const bool pane = cu > 0.22f && cu < 0.78f && cv > 0.28f && cv < 0.8f;
        const float glint = 0.08f * noise(u * 4, v * 4, 4);
        if (pane) t = {0.32f + glint, 0.4f + glint, 0.5f + glint};
      } else if (kind == 7) {
        t = paving(u, v);
      } else if (kind == 8) {
        t = offices(u, v);
      } else if (kind == 9) {
        t = shops(u, v);
      }
      unsigned char* p = &px[static_cast<std::size_t>((y * kPatternSize + x) * 4)];
      // The grain in the colour itself: one lookup a pixel, the broad colour drifts coming
      // from where the surface lies.
      const float grain = 0.7f + 0.6f * std::clamp(t.grain, 0.f, 1.f);
      p[0] = static_cast<unsigned char>(std::clamp(t.r * grain, 0.f, 1.f) * 255);
      p[1] = static_cast<unsigned char>(std::clamp(t.g * grain, 0.f, 1.f) * 255);
      p[2] = static_cast<unsigned char>(std::clamp(t.b * grain, 0.f, 1.f) * 255);
    }
  }
  return px;
}

}  // namespace

MipChain surfacePattern(int kind) {
  MipChain levels{paint(kind)};
  for (int size = kPatternSize / 2; size >= 1; size /= 2) {
    const std::vector<unsigned char>& below = levels.back();
    const auto at = [&](int x, int y, int c) {
      return static_cast<int>(below[static_cast<std::size_t>((y * size * 2 + x) * 4 + c)]);
    };
    std::vector<unsigned char> level(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        for (int c = 0; c < 4; ++c) {
          const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                          at(2 * x + 1, 2 * y + 1, c);
          level[static_cast<std::size_t>((y * size + x) * 4 + c)] =
              static_cast<unsigned char>((sum + 2) / 4);
        }
      }
    }
    levels.push_back(std::move(level));
  }
  return levels;
}

int textureKind(const std::string& name) {
  if (name == "asphalt") return 1;
  if (name == "lanes") return 2;
  if (name == "grass") return 3;
  if (name == "checker") return 4;
  if (name == "windows") return 5;
  if (name == "clouds") return kCloudKind;
  if (name == "paving") return 7;
  if (name == "offices") return 8;
  if (name == "shops") return 9;
  return 0;
}

SurfaceTextures::~SurfaceTextures() {
  if (!painted_) return;
  std::lock_guard lock(painted_->mutex);
  painted_->stop = true;
}

void SurfaceTextures::start() {
  if (painted_) return;
  painted_ = std::make_shared<Painted>();
  startThread([painted = painted_] {
    // The town's own patterns (paving, offices, shops) are left to the first frame that draws
    // them: held from the start, they sat in the home screen's memory for nothing.
    for (int kind = 1; kind < kFirstTownKind; ++kind) {
      const auto k = static_cast<std::size_t>(kind);
      {
        std::lock_guard lock(painted->mutex);
        if (painted->stop) return;
        if (painted->taken[k]) continue;
      }
      MipChain chain = surfacePattern(kind);
      std::lock_guard lock(painted->mutex);
      if (!painted->taken[k]) painted->chains[k] = std::move(chain);
    }
  }).detach();
}

GLuint SurfaceTextures::get(int kind) {
  if (kind <= 0 || kind >= kTextureKinds) return 0;
  const auto k = static_cast<std::size_t>(kind);
  GLuint& t = textures_[k];
  if (t) return t;
  std::optional<MipChain> chain;
  if (painted_) {
    std::lock_guard lock(painted_->mutex);
    painted_->taken[k] = true;
    chain = std::move(painted_->chains[k]);
    painted_->chains[k].reset();
  }
  const MipChain levels = chain ? std::move(*chain) : surfacePattern(kind);
  gl::GenTextures(1, &t);
  gl::BindTexture(GL_TEXTURE_2D, t);
  for (std::size_t level = 0, size = kPatternSize; level < levels.size(); ++level, size /= 2) {
    gl::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(size),
                   static_cast<GLsizei>(size), 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].data());
  }
  // Bilinear within one mip level: a quarter of the cost of trilinear on software GL.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

void SurfaceTextures::release() {
  for (GLuint& t : textures_) {
    if (t) gl::DeleteTextures(1, &t);
    t = 0;
  }
}

}  // namespace tr::render
