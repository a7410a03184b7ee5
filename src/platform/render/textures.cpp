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

// The generated textures: 1 asphalt, 2 lane markings, 3 grass, 4 checker, 5 windows (a 4 × 4
// grid of panes on a facade), 6 clouds (their cover, heaped from four octaves of noise).
std::vector<unsigned char> paint(int kind) {
  std::vector<unsigned char> px(static_cast<std::size_t>(kPatternSize * kPatternSize * 4), 255);
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      const float u = static_cast<float>(x) / kPatternSize,
                  v = static_cast<float>(y) / kPatternSize;
      float r = 1, g = 1, b = 1;
      if (kind == 1 || kind == 2) {
        float n = 0.62f + 0.2f * noise(u * 32, v * 32, 32) + 0.1f * noise(u * 128, v * 128, 128);
        r = g = b = n;
        if (kind == 2) {
          const bool edge = u < 0.035f || u > 0.965f;
          const bool centre = std::fabs(u - 0.5f) < 0.012f && v > 0.5f;
          if (edge || centre) r = g = b = 1.f;
        }
      } else if (kind == 3) {
        r = g = b = 0.8f + 0.22f * noise(u * 24, v * 24, 24) + 0.1f * noise(u * 96, v * 96, 96);
      } else if (kind == 4) {
        const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
        r = g = b = dark ? 0.3f : 1.f;
      } else if (kind == 6) {
        const float n = 0.5f * noise(u * 4, v * 4, 4) + 0.27f * noise(u * 8, v * 8, 8) +
                        0.15f * noise(u * 16, v * 16, 16) + 0.08f * noise(u * 32, v * 32, 32);
        const float c = std::clamp((n - 0.46f) / 0.26f, 0.f, 1.f);
        r = g = b = c * c * (3.f - 2.f * c);
      } else if (kind == 5) {
        const float cu = std::fmod(u * 4.f, 1.f), cv = std::fmod(v * 4.f, 1.f);
        const bool pane = cu > 0.22f && cu < 0.78f && cv > 0.28f && cv < 0.8f;
        const float glint = 0.08f * noise(u * 4, v * 4, 4);
        if (pane) {
          r = 0.32f + glint;
          g = 0.4f + glint;
          b = 0.5f + glint;
        }
      }
      unsigned char* p = &px[static_cast<std::size_t>((y * kPatternSize + x) * 4)];
      p[0] = static_cast<unsigned char>(std::clamp(r, 0.f, 1.f) * 255);
      p[1] = static_cast<unsigned char>(std::clamp(g, 0.f, 1.f) * 255);
      p[2] = static_cast<unsigned char>(std::clamp(b, 0.f, 1.f) * 255);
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
    for (int kind = 1; kind < kTextureKinds; ++kind) {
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
