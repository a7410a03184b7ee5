// SPDX-License-Identifier: MIT
#include "platform/render/textures.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/crash_reporter.h"
#include "platform/render.h"

namespace tr::render {

namespace {

// A power of two, so that halving ends exactly at 1 x 1: nine levels.
constexpr int kPatternSize = 256;

float hash(float x, float y) {
  float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
  return h - std::floor(h);
}

// Smooth value noise that wraps every `period` cells, so the patterns tile.
float noise(float x, float y, int period) {
  auto wrap = [period](float v) {
    // The second fmod brings negative cells into range. With period 32, cell 32 becomes 0, so the
    // right edge blends into the left one.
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

// Value noise wrapping every `px` cells across and `py` cells along.
float noise2(float x, float y, int px, int py) {
  auto wrap = [](float v, int period) {
    return std::fmod(std::fmod(v, static_cast<float>(period)) + period, static_cast<float>(period));
  };
  float ix = std::floor(x), iy = std::floor(y);
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float x0 = wrap(ix, px), x1 = wrap(ix + 1, px), y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
  const float a = hash(x0, y0), b = hash(x1, y0), c = hash(x0, y1), d = hash(x1, y1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Worn asphalt across a two-lane road (u from edge to edge), as four tiles one above another
// in v, each one stretch of road about 2 m long: two plain ones, one with a patched repair and
// one with cracks. The road picks a tile for each stretch by where it lies, and may mirror it
// across, so no repair comes round again every few metres. Every tile shares the same edge
// rows, so any can follow any other without a seam; between them each has its own grain.
// Over the whole width: coarse aggregate, a dark oily strip down each lane's middle, smoother
// tyre tracks either side of it and dust at the edges.
Texel asphalt(float u, float v) {
  const int tile = std::min(static_cast<int>(v * kAsphaltTiles), kAsphaltTiles - 1);
  const float t = v * kAsphaltTiles - static_cast<float>(tile);        // 0 … 1 along the stretch
  const float own = std::clamp(std::min(t, 1.f - t) * 6.f, 0.f, 1.f);  // 0 at its ends
  const float edgeGrain =
      0.12f * noise2(u * 16, t * 3, 16, 3) + 0.08f * noise2(u * 64, t * 12, 64, 12);
  const float tileGrain = 0.12f * noise2(u * 16 + 7.f * tile, t * 3, 16, 3) +
                          0.08f * noise2(u * 64, t * 12 + 5.f * tile, 64, 12);
  const float aggregate = hash(std::floor(u * 256.f), std::floor(v * 256.f)) - 0.5f;
  float n = 0.6f + edgeGrain + (tileGrain - edgeGrain) * own;
  const float lane = std::fmod(u * 2.f, 1.f);
  const float tracks = bump(lane, 0.24f, 0.07f) + bump(lane, 0.76f, 0.07f);
  const float oil = bump(lane, 0.5f, 0.06f) * (0.7f + 0.3f * noise2(u * 8, t * 8, 8, 8));
  n *= 1.f - 0.12f * oil - 0.05f * tracks;
  n += aggregate * 0.07f * (1.f - 0.6f * std::min(tracks, 1.f));
  const float edge = std::max(bump(u, 0.f, 0.05f), bump(u, 1.f, 0.05f));
  Texel out;
  out.r = n + 0.06f * edge;
  out.g = n + 0.05f * edge;
  out.b = n + 0.02f * edge;
  if (tile == 2) {
    // A patch over one lane: newer, darker, smoother, inside a dark seam.
    const bool inPatch = u > 0.57f && u < 0.88f && t > 0.16f && t < 0.84f;
    const bool seam = inPatch && (u < 0.58f || u > 0.87f || t < 0.19f || t > 0.81f);
    if (inPatch) {
      const float p = seam ? n * 0.7f : n * 0.88f + 0.03f * noise2(u * 32, t * 6, 32, 6);
      out.r = out.g = out.b = p;
    }
  } else if (tile == 3) {
    // A crack wandering along one lane with a branch, and one across the other lane.
    const float along =
        0.3f + 0.025f * std::sin(t * 6.2831853f * 1.5f) + 0.012f * noise2(t * 20, 0, 20, 1);
    const bool crack = t > 0.08f && t < 0.92f && std::fabs(u - along) < 0.005f;
    const float branchU = along + (t - 0.5f) * 0.35f;
    const bool branch = t > 0.5f && t < 0.8f && std::fabs(u - branchU) < 0.004f;
    const float acrossT = 0.62f + 0.04f * std::sin(u * 19.f) + 0.02f * noise2(u * 30, 0, 30, 1);
    const bool across = u > 0.56f && u < 0.9f && std::fabs(t - acrossT) < 0.014f;
    if (crack || branch || across) out.r = out.g = out.b = n * 0.5f;
  } else if (tile == 1) {
    // Weathered: lighter, with the aggregate showing through.
    const float worn = 0.04f * noise2(u * 6, t * 2, 6, 2);
    out.r += worn * own;
    out.g += worn * own;
    out.b += worn * own * 0.8f;
  }
  // Grit: stones a few centimetres across at the grain's scale.
  out.grain = 0.5f + 0.5f * (noise2(u * 96, t * 24, 96, 24) - 0.5f) + 0.3f * aggregate;
  return out;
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

// Bare rock, 8 m to the tile: blocks broken along joints (the cells round scattered points,
// wrapping with the tile), each face its own shade and lit more on one side, dark cracks where
// two blocks meet, and lichen.
Texel rock(float u, float v) {
  // Wider than tall: the rock lies in beds.
  constexpr int kAcross = 5, kUp = 9;
  const float x = u * kAcross, y = v * kUp;
  const float cx = std::floor(x), cy = std::floor(y);
  float nearest = 9.f, second = 9.f, shade = 0.f;
  float toX = 0.f, toY = 0.f;  // from the nearest point
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const float gx = cx + static_cast<float>(dx), gy = cy + static_cast<float>(dy);
      const float wx = std::fmod(gx + kAcross, static_cast<float>(kAcross));
      const float wy = std::fmod(gy + kUp, static_cast<float>(kUp));
      const float px = gx + 0.15f + 0.7f * hash(wx, wy);
      const float py = gy + 0.15f + 0.7f * hash(wy + 31.f, wx);
      const float dist = std::hypot(x - px, y - py);
      if (dist < nearest) {
        second = nearest;
        nearest = dist;
        shade = hash(wx + 17.f, wy + 5.f);
        toX = x - px;
        toY = y - py;
      } else if (dist < second) {
        second = dist;
      }
    }
  }
  // Each face tilted its own way: lighter toward one edge of the block, darker toward the other.
  const float tilt =
      0.18f * (toX * std::cos(shade * 6.2831853f) + toY * std::sin(shade * 6.2831853f));
  // Joints open in places and all but closed in others.
  const float open = std::clamp(1.6f * noise(u * 6 + 3.f, v * 6, 6) - 0.4f, 0.f, 1.f);
  const float crack = (1.f - std::clamp((second - nearest) * 9.f, 0.f, 1.f)) * open;
  float n = 0.7f + 0.26f * shade + tilt + 0.1f * noise(u * 24, v * 24, 24);
  n *= 1.f - 0.5f * crack * crack;
  const float lichen = std::clamp((noise(u * 12 + 9.f, v * 12, 12) - 0.7f) * 4.f, 0.f, 1.f);
  Texel t{n * (1.f - 0.08f * lichen), n * (1.f + 0.05f * lichen), n * (1.f - 0.14f * lichen)};
  t.grain = 0.5f + 0.3f * (noise(u * 128, v * 128, 128) - 0.5f);
  return t;
}

// Dry earth, 6 m to the tile: patches of darker and sandier soil, pebbles, and thin tufts of
// grass that tie it to the grass around it.
Texel dirt(float u, float v) {
  const float soil = noise(u * 8, v * 8, 8);
  const float sandy = std::clamp((noise(u * 4 + 2.f, v * 4, 4) - 0.5f) * 2.5f, 0.f, 1.f);
  const float n = 0.8f + 0.16f * soil + 0.08f * noise(u * 48, v * 48, 48);
  Texel t{n * (1.f + 0.08f * sandy), n * (1.f + 0.04f * sandy), n * (1.f - 0.04f * sandy)};
  const float pebble = hash(std::floor(u * 96.f), std::floor(v * 96.f));
  if (pebble > 0.93f) {
    const float p = 0.85f + 0.5f * (pebble - 0.93f) / 0.07f;
    t = {p, p * 0.97f, p * 0.92f};
  }
  const float tufts = std::clamp((noise(u * 24 + 7.f, v * 24, 24) - 0.62f) * 4.f, 0.f, 1.f);
  t.r *= 1.f - 0.1f * tufts;
  t.g *= 1.f + 0.03f * tufts;
  t.b *= 1.f - 0.14f * tufts;
  t.grain = 0.5f + 0.5f * (noise(u * 128, v * 128, 128) - 0.5f) + 0.15f * (pebble - 0.5f);
  return t;
}

// The generated textures: 1 asphalt, 2 lane markings, 3 grass, 4 checker, 5 windows (a 4 × 4
// grid of panes on a facade), 6 clouds (their cover, heaped from four octaves of noise),
// 7 paving, 8 office glazing, 9 shop fronts, 10 rock, 11 dirt.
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
      } else if (kind == 10) {
        t = rock(u, v);
      } else if (kind == 11) {
        t = dirt(u, v);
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
    // The reference is valid only until push_back below, which may move the levels; each round
    // takes it anew.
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
          // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11.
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
  if (name == "rock") return 10;
  if (name == "dirt") return 11;
  return 0;
}

// Does not wait for the thread, which holds its own share of Painted and sees stop before its next
// pattern. The textures themselves are freed by release().
SurfaceTextures::~SurfaceTextures() {
  if (!painted_) return;
  std::lock_guard lock(painted_->mutex);
  painted_->stop = true;
}

void SurfaceTextures::start() {
  if (painted_) return;
  painted_ = std::make_shared<Painted>();
  startThread([painted = painted_] {
    // The town's own patterns (paving, offices, shops) and the slopes' (rock, dirt) are left to
    // the first frame that draws them: held from the start, they sat in the home screen's
    // memory for nothing.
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
    // A moved-from optional still counts as holding a value. Without the reset, a get() after
    // release() would pick up an emptied chain instead of painting again.
    painted_->chains[k].reset();
  }
  const MipChain levels = chain ? std::move(*chain) : surfacePattern(kind);
  gl::GenTextures(1, &t);
  gl::BindTexture(GL_TEXTURE_2D, t);
  // Uploads down to 1 x 1, since a mipmapping filter needs a complete chain.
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
    // Zero marks the slot as empty, so the next get() creates the texture again.
    t = 0;
  }
}

}  // namespace tr::render
