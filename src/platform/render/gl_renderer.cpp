#include "platform/render/gl_renderer.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/render/gl.h"
#include "platform/render/shaders.h"
#include "platform/ui/widgets.h"

namespace tr {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFontAtlas = 1024;
constexpr float kFontBakeSize = 64.f;
constexpr int kShapeSize = 128;  // the disc's side in the UI atlas
constexpr int kShadowSize = 512;
constexpr int kPatternSize = 256;

GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

// `defines` go between the version line and the sources, which start without one.
GLuint program(const char* vs, const char* fs, std::string* error, const std::string& defines) {
  const std::string head = "#version 330 core\n" + defines;
  const std::string vsText = head + vs, fsText = head + fs;
  GLuint v = compile(GL_VERTEX_SHADER, vsText.c_str(), error);
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, fsText.c_str(), error) : 0;
  if (!v || !f) return 0;
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, v);
  gl::AttachShader(p, f);
  gl::LinkProgram(p);
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    return 0;
  }
  return p;
}

constexpr float kShadowReach = 70.f;  // metres from the camera that receive shadows
constexpr float kBatchCell = 60.f;    // static batches are split into cells this wide

int textureKind(const std::string& name) {
  if (name == "asphalt") return 1;
  if (name == "lanes") return 2;
  if (name == "grass") return 3;
  if (name == "checker") return 4;
  return 0;
}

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

// The generated textures: 1 asphalt, 2 lane markings, 3 grass, 4 checker.
std::vector<unsigned char> pattern(int kind) {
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
      }
      unsigned char* p = &px[static_cast<std::size_t>((y * kPatternSize + x) * 4)];
      p[0] = static_cast<unsigned char>(std::clamp(r, 0.f, 1.f) * 255);
      p[1] = static_cast<unsigned char>(std::clamp(g, 0.f, 1.f) * 255);
      p[2] = static_cast<unsigned char>(std::clamp(b, 0.f, 1.f) * 255);
    }
  }
  return px;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

struct Vertex {
  Vec3 p, n;
  Vec2 uv;
};

GpuMesh upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  GpuMesh g;
  gl::GenVertexArrays(1, &g.vao);
  gl::BindVertexArray(g.vao);
  gl::GenBuffers(1, &g.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
  gl::GenBuffers(1, &g.ebo);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, n)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
  gl::BindVertexArray(0);
  g.count = static_cast<GLsizei>(indices.size());
  return g;
}

void release(GpuMesh& g) {
  if (g.vao) gl::DeleteVertexArrays(1, &g.vao);
  if (g.vbo) gl::DeleteBuffers(1, &g.vbo);
  if (g.ebo) gl::DeleteBuffers(1, &g.ebo);
  g = {};
}

std::string materialKey(const Material& m) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%04d|%.3f,%.3f,%.3f,%.3f|%s|%.3f,%.3f|%.3f,%.3f|%.2f",
                m.renderQueue + 1000, m.color.r, m.color.g, m.color.b, m.color.a, m.texture.c_str(),
                m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y,
                m.emission);
  return buf;
}

struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool sees(Vec3 c, float r) const {
    for (const auto& p : planes) {
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

}  // namespace

struct GlRenderer::Impl {
  // The lit programs by variant: bit 0 textured, bit 1 receives shadows.
  std::array<GLuint, 4> scene{};
  GLuint shadow = 0, sky = 0, ui = 0, upscale = 0;
  GLuint emptyVao = 0, uiVao = 0, uiVbo = 0;
  GLuint shadowFbo = 0, shadowTex = 0, fontTex = 0;
  std::array<GLuint, 5> patterns{};  // by texture kind; 0 is none
  // The scaled-down target of the 3D view.
  GLuint viewFbo = 0, viewColour = 0, viewDepth = 0;
  int viewW = 0, viewH = 0;

  void ensureViewTarget(int w, int h) {
    if (viewFbo && viewW == w && viewH == h) return;
    if (viewFbo) {
      gl::DeleteFramebuffers(1, &viewFbo);
      gl::DeleteTextures(1, &viewColour);
      gl::DeleteRenderbuffers(1, &viewDepth);
    }
    gl::GenFramebuffers(1, &viewFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, viewFbo);
    gl::GenTextures(1, &viewColour);
    gl::BindTexture(GL_TEXTURE_2D, viewColour);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewColour, 0);
    gl::GenRenderbuffers(1, &viewDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, viewDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth);
    viewW = w;
    viewH = h;
  }
  std::vector<stbtt_bakedchar> glyphs = std::vector<stbtt_bakedchar>(96);
  bool fontReady = false;
  std::unordered_map<const Mesh*, std::pair<std::weak_ptr<const Mesh>, GpuMesh>> meshes;
  struct Batch {
    Material material;
    GpuMesh gpu;
    Vec3 centre{0.f};
    float radius = 0.f;
    bool castShadows = true;
  };
  std::vector<Batch> batches;
  std::uintptr_t batchSignature = 0;

  // Uniform locations, looked up once per program and name.
  std::map<std::pair<GLuint, std::string>, GLint> locations;
  GLint loc(GLuint p, const char* name) {
    auto key = std::make_pair(p, std::string(name));
    auto it = locations.find(key);
    if (it != locations.end()) return it->second;
    GLint l = gl::GetUniformLocation(p, name);
    locations.emplace(std::move(key), l);
    return l;
  }

  GpuMesh& gpuFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    if (it != meshes.end() && !it->second.first.expired()) return it->second.second;
    if (it != meshes.end()) release(it->second.second);
    std::vector<Vertex> v(mesh->positions.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      v[i] = {mesh->positions[i], i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0),
              i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.f)};
    }
    auto& slot = meshes[mesh.get()];
    slot = {mesh, upload(v, mesh->indices)};
    return slot.second;
  }

  // Static renderers are merged into one buffer per material and 60 m cell, each triangle in
  // the cell of its centre, so a far or unseen piece is culled, or lit without shadows, on its
  // own. Rebuilt when the set changes.
  void rebuildBatches(const std::vector<MeshRenderer*>& statics) {
    for (auto& b : batches) release(b.gpu);
    batches.clear();
    struct Group {
      std::vector<Vertex> verts;
      std::vector<std::uint32_t> idx;
      std::unordered_map<std::uint32_t, std::uint32_t> remap;  // source vertex → batch vertex
    };
    std::map<std::string, Group> groups;
    std::map<std::string, Batch> info;
    std::vector<Vertex> world;
    for (MeshRenderer* r : statics) {
      const Mesh& m = *r->mesh;
      const std::string materialPart = materialKey(r->material) + (r->castShadows ? "s" : "");
      const glm::mat4 model = r->transform().localToWorld();
      const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
      world.resize(m.positions.size());
      for (std::size_t v = 0; v < m.positions.size(); ++v) {
        world[v] = {
            Vec3(model * glm::vec4(m.positions[v], 1.f)),
            glm::normalize(normalMat * (v < m.normals.size() ? m.normals[v] : Vec3(0, 1, 0))),
            v < m.uvs.size() ? m.uvs[v] : Vec2(0.f)};
      }
      std::map<std::string, Group*> touched;
      for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 centre =
            (world[m.indices[t]].p + world[m.indices[t + 1]].p + world[m.indices[t + 2]].p) / 3.f;
        char cell[48];
        std::snprintf(cell, sizeof cell, "|%d,%d",
                      static_cast<int>(std::floor(centre.x / kBatchCell)),
                      static_cast<int>(std::floor(centre.z / kBatchCell)));
        const std::string key = materialPart + cell;
        Group& g = groups[key];
        if (!touched.count(key)) {
          touched[key] = &g;
          g.remap.clear();
          Batch& b = info[key];
          b.material = r->material;
          b.castShadows = r->castShadows;
        }
        for (int k = 0; k < 3; ++k) {
          const std::uint32_t source = m.indices[t + static_cast<std::size_t>(k)];
          auto [it, fresh] =
              g.remap.try_emplace(source, static_cast<std::uint32_t>(g.verts.size()));
          if (fresh) g.verts.push_back(world[source]);
          g.idx.push_back(it->second);
        }
      }
    }
    for (auto& [key, data] : groups) {
      Batch b = info[key];
      Vec3 lo(1e30f), hi(-1e30f);
      for (const Vertex& v : data.verts) {
        lo = glm::min(lo, v.p);
        hi = glm::max(hi, v.p);
      }
      b.centre = (lo + hi) * 0.5f;
      b.radius = glm::length(hi - lo) * 0.5f;
      b.gpu = upload(data.verts, data.idx);
      batches.push_back(std::move(b));
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
      return a.material.renderQueue < b.material.renderQueue;
    });
  }

  // The UI atlas holds the font's glyphs and, below them, the shapes images are drawn with:
  // a disc with a soft edge and a white block for plain rectangles. Every UI pixel is then one
  // coverage lookup times a colour, in one program and, mostly, one draw.
  struct AtlasRect {
    float u0, v0, u1, v1;
  };
  AtlasRect discUv{}, whiteUv{};

  void bakeAtlas() {
    std::vector<unsigned char> bitmap(kFontAtlas * kFontAtlas);
    int used = 0;
    std::ifstream in(kFontPath, std::ios::binary);
    if (!in) {
      log::warn(std::string("no font at ") + kFontPath + ": texts are not drawn");
    } else {
      std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), {});
      used = stbtt_BakeFontBitmap(ttf.data(), 0, kFontBakeSize, bitmap.data(), kFontAtlas,
                                  kFontAtlas - kShapeSize - 2, 32, 96, glyphs.data());
      if (used <= 0) {
        log::warn("the font did not fit its atlas: texts are not drawn");
      } else {
        fontReady = true;
      }
    }
    // The shapes share the atlas's last rows.
    const int top = kFontAtlas - kShapeSize;
    for (int y = 0; y < kShapeSize; ++y) {
      for (int x = 0; x < kShapeSize; ++x) {
        const float dx = (x + 0.5f) / kShapeSize * 2.f - 1.f,
                    dy = (y + 0.5f) / kShapeSize * 2.f - 1.f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float edge = std::clamp((1.f - d) * kShapeSize / 3.f, 0.f, 1.f);
        bitmap[static_cast<std::size_t>((top + y) * kFontAtlas + x)] =
            static_cast<unsigned char>(edge * 255.f);
      }
    }
    for (int y = top; y < top + 8; ++y) {
      for (int x = kShapeSize + 8; x < kShapeSize + 16; ++x) {
        bitmap[static_cast<std::size_t>(y * kFontAtlas + x)] = 255;
      }
    }
    const float a = static_cast<float>(kFontAtlas);
    discUv = {0.f, top / a, kShapeSize / a, (top + kShapeSize) / a};
    // Texel centres only, so filtering never reaches the block's surroundings.
    whiteUv = {(kShapeSize + 10) / a, (top + 2) / a, (kShapeSize + 14) / a, (top + 6) / a};
    gl::GenTextures(1, &fontTex);
    gl::BindTexture(GL_TEXTURE_2D, fontTex);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kFontAtlas, kFontAtlas, 0, GL_RED, GL_UNSIGNED_BYTE,
                   bitmap.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  // The UI is gathered into one vertex list and drawn in one call.
  std::vector<float> uiVerts;
  void vertex(float x, float y, float u, float v, Vec4 c) {
    uiVerts.insert(uiVerts.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
  }
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            Vec4 c) {
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y0, u1, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y1, u0, v1, c);
  }
  // A rectangle with round corners: nine pieces, the corners quarters of the disc.
  void roundedRect(const Rect& r, Vec4 c) {
    const float radius = 0.28f * std::min(r.width, r.height) / 2.f;
    const float xs[4] = {r.x, r.x + radius, r.x + r.width - radius, r.x + r.width};
    const float ys[4] = {r.y, r.y + radius, r.y + r.height - radius, r.y + r.height};
    const float um = (discUv.u0 + discUv.u1) / 2, vm = (discUv.v0 + discUv.v1) / 2;
    const float us[4] = {discUv.u0, um, um, discUv.u1};
    const float vs[4] = {discUv.v0, vm, vm, discUv.v1};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        quad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1],
             c);
      }
    }
  }
  // An image filled part way: the quad shrinks for the straight fills; the radial fill is a
  // fan clockwise from the top, its points on the rectangle's edge.
  void filledImage(const Rect& r, const AtlasRect& uv, Image::FillMethod method, float amount,
                   Vec4 c) {
    auto map = [&](float fx, float fy) {
      return Vec2(uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy);
    };
    if (amount <= 0.f) return;
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
      const bool across = method == Image::FillMethod::Horizontal;
      const Vec2 end = map(across ? amount : 1.f, across ? 1.f : amount);
      quad(r.x, r.y, across ? r.x + r.width * amount : r.x + r.width,
           across ? r.y + r.height : r.y + r.height * amount, uv.u0, uv.v0, end.x, end.y, c);
      return;
    }
    constexpr int kSteps = 72;
    const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
    auto edgePoint = [&](float turn) {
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
  void flushUi() {
    if (uiVerts.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts.size() * sizeof(float)),
                   uiVerts.data(), GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVerts.size() / 8));
    uiVerts.clear();
  }

  void drawText(const Text& t, const Rect& r, float scale) {
    if (!fontReady || t.text.empty()) return;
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
        if (c >= 32 && c < 127) width += glyphs[static_cast<std::size_t>(c - 32)].xadvance * size;
      }
      float x = t.alignment == Text::Align::Left    ? r.x
                : t.alignment == Text::Align::Right ? r.x + r.width - width
                                                    : r.x + (r.width - width) / 2;
      float penX = 0.f, penY = 0.f;
      for (char c : line) {
        if (c < 32 || c >= 127) continue;
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(glyphs.data(), kFontAtlas, kFontAtlas, c - 32, &penX, &penY, &q, 1);
        // Baked quads grow downwards from the baseline; the screen grows upwards.
        quad(x + q.x0 * size, y - q.y1 * size, x + q.x1 * size, y - q.y0 * size, q.s0, q.t1, q.s1,
             q.t0, t.color);
      }
      y -= lineHeight;
    }
  }

  void drawUi(Engine& e, int w, int h) {
    const std::vector<Canvas*> canvases = rootCanvases(e);
    gl::UseProgram(ui);
    gl::Uniform2f(loc(ui, "uScreen"), static_cast<float>(w), static_cast<float>(h));
    gl::Uniform1i(loc(ui, "uFont"), 1);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, fontTex);
    gl::BindVertexArray(uiVao);
    const ScreenInfo& screen = e.screen();
    std::function<void(GameObject&, float)> walk = [&](GameObject& o, float scale) {
      if (!o.activeInHierarchy()) return;
      auto* rt = o.getComponent<RectTransform>();
      if (rt) {
        const Rect r = rt->screenRect(screen);
        if (auto* img = o.getComponent<Image>(); img && img->isActiveAndEnabled()) {
          const bool disc = img->sprite == "circle";
          if (img->fillMethod != Image::FillMethod::None && img->fill() < 1.f) {
            filledImage(r, disc ? discUv : whiteUv, img->fillMethod, img->fill(), img->color);
          } else if (disc) {
            quad(r.x, r.y, r.x + r.width, r.y + r.height, discUv.u0, discUv.v0, discUv.u1,
                 discUv.v1, img->color);
          } else if (img->sprite == "rounded") {
            roundedRect(r, img->color);
          } else {
            quad(r.x, r.y, r.x + r.width, r.y + r.height, whiteUv.u0, whiteUv.v0, whiteUv.u1,
                 whiteUv.v1, img->color);
          }
        }
        if (auto* text = o.getComponent<Text>(); text && text->isActiveAndEnabled()) {
          drawText(*text, r, scale);
        }
      }
      for (const auto& ch : o.children()) walk(*ch, scale);
    };
    for (Canvas* c : canvases) walk(c->gameObject(), c->scaleFactor(screen));
    flushUi();
    gl::BindVertexArray(0);
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  Impl& i = *impl_;
  if (!i.scene[0]) return;  // never initialised: no context to release into
  for (auto& [k, v] : i.meshes) release(v.second);
  for (auto& b : i.batches) release(b.gpu);
  for (GLuint p : i.scene) gl::DeleteProgram(p);
  for (GLuint p : {i.shadow, i.sky, i.ui, i.upscale}) gl::DeleteProgram(p);
  gl::DeleteVertexArrays(1, &i.emptyVao);
  gl::DeleteVertexArrays(1, &i.uiVao);
  gl::DeleteBuffers(1, &i.uiVbo);
  gl::DeleteFramebuffers(1, &i.shadowFbo);
  gl::DeleteTextures(1, &i.shadowTex);
  if (i.fontTex) gl::DeleteTextures(1, &i.fontTex);
  for (GLuint t : i.patterns) {
    if (t) gl::DeleteTextures(1, &t);
  }
  if (i.viewFbo) {
    gl::DeleteFramebuffers(1, &i.viewFbo);
    gl::DeleteTextures(1, &i.viewColour);
    gl::DeleteRenderbuffers(1, &i.viewDepth);
  }
}

bool GlRenderer::init(std::string* error) {
  Impl& i = *impl_;
  for (std::size_t v = 0; v < i.scene.size(); ++v) {
    const std::string defines =
        std::string(v & 1 ? "#define TEXTURED\n" : "") + (v & 2 ? "#define SHADOWS\n" : "");
    i.scene[v] = program(shaders::kSceneVertex, shaders::kSceneFragment, error, defines);
    if (!i.scene[v]) return false;
  }
  i.shadow = program(shaders::kShadowVertex, shaders::kShadowFragment, error, "");
  i.sky = i.shadow ? program(shaders::kSkyVertex, shaders::kSkyFragment, error, "") : 0;
  i.ui = i.sky ? program(shaders::kUiVertex, shaders::kUiFragment, error, "") : 0;
  i.upscale = i.ui ? program(shaders::kUpscaleVertex, shaders::kUpscaleFragment, error, "") : 0;
  if (!i.upscale) return false;
  gl::GenVertexArrays(1, &i.emptyVao);
  gl::GenVertexArrays(1, &i.uiVao);
  gl::BindVertexArray(i.uiVao);
  gl::GenBuffers(1, &i.uiVbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, i.uiVbo);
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

  gl::GenTextures(1, &i.shadowTex);
  gl::BindTexture(GL_TEXTURE_2D, i.shadowTex);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Beyond the map's edge the border's far depth leaves everything lit.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farDepth[4] = {1.f, 1.f, 1.f, 1.f};
  gl::TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);
  gl::GenFramebuffers(1, &i.shadowFbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, i.shadowFbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, i.shadowTex, 0);
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    if (error) *error = "the shadow map framebuffer is incomplete";
    return false;
  }
  for (int kind = 1; kind <= 4; ++kind) {
    auto px = pattern(kind);
    GLuint& t = i.patterns[static_cast<std::size_t>(kind)];
    gl::GenTextures(1, &t);
    gl::BindTexture(GL_TEXTURE_2D, t);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPatternSize, kPatternSize, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, px.data());
    gl::GenerateMipmap(GL_TEXTURE_2D);
    // Bilinear within one mip level: a quarter of the cost of trilinear on software GL.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  i.bakeAtlas();
  return true;
}

std::size_t GlRenderer::liveMeshes() const {
  return impl_->meshes.size();
}

void GlRenderer::releaseUnusedMeshes() {
  auto& meshes = impl_->meshes;
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.first.expired()) {
      release(it->second.second);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::draw(Engine& engine, int width, int height) {
  Impl& i = *impl_;
  stats_ = {};
  releaseUnusedMeshes();
  auto mark = std::chrono::steady_clock::now();
  auto timed = [&](double& into) {
    if (!timePasses) return;
    gl::Finish();
    const auto now = std::chrono::steady_clock::now();
    into = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
  };
  std::vector<MeshRenderer*> statics, dynamics;
  std::uintptr_t signature = 0;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto* r : o.getComponents<MeshRenderer>()) {
      if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
      if (r->isStatic) {
        statics.push_back(r);
        signature = signature * 31u + reinterpret_cast<std::uintptr_t>(r);
      } else {
        dynamics.push_back(r);
      }
    }
  });
  if (signature != i.batchSignature) {
    i.rebuildBatches(statics);
    i.batchSignature = signature;
  }

  Camera* cam = Camera::main(engine);
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  glm::mat4 view(1.f), proj = glm::perspective(glm::radians(60.f), aspect, 0.3f, 1500.f);
  Vec3 eye{0.f, 2.f, -10.f};
  Vec3 ahead{0.f, 0.f, 1.f};
  if (cam) {
    view = cam->view();
    proj = cam->projection(aspect);
    eye = cam->transform().position();
    ahead = cam->transform().forward();
  }
  const glm::mat4 viewProj = proj * view;
  const Frustum frustum(viewProj);

  // The sun's shadow covers the ground ahead of the camera.
  const Vec3 focus = eye + ahead * 30.f;
  const Vec3 sun = glm::normalize(lighting.sunDirection);
  const glm::mat4 lightView = glm::lookAt(focus - sun * 150.f, focus,
                                          std::fabs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  const glm::mat4 lightViewProj = glm::ortho(-50.f, 50.f, -50.f, 50.f, 1.f, 320.f) * lightView;

  // Everything to draw this frame, dynamic renderers first, with world bounds and the lit
  // program's variant (texture kind; shadowed when near enough to the camera).
  struct Item {
    glm::mat4 model;
    const Material* material;
    const GpuMesh* gpu;
    Vec3 centre;
    float radius;
    bool castShadows;
    int kind = 0;
    bool shadowed = false;
  };
  std::vector<Item> items;
  items.reserve(dynamics.size() + i.batches.size());
  for (MeshRenderer* r : dynamics) {
    const glm::mat4 model = r->transform().localToWorld();
    const Vec3 s = r->transform().lossyScale();
    items.push_back(
        {model, &r->material, &i.gpuFor(r->mesh),
         Vec3(model * glm::vec4(r->mesh->boundsCentre, 1.f)),
         r->mesh->boundsRadius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}),
         r->castShadows});
  }
  for (const auto& b : i.batches) {
    items.push_back({glm::mat4(1.f), &b.material, &b.gpu, b.centre, b.radius, b.castShadows});
  }
  for (Item& it : items) {
    it.kind = textureKind(it.material->texture);
    it.shadowed = glm::distance(it.centre, eye) - it.radius < kShadowReach;
  }

  // One walk draws every pass: the shadow map, the opaque meshes, then the transparent ones.
  enum class Pass { Shadow, Opaque, Transparent };
  const Frustum lightFrustum(lightViewProj);
  auto drawAll = [&](Pass pass) {
    const bool shadowPass = pass == Pass::Shadow;
    GLuint current = 0;
    for (const Item& it : items) {
      if (shadowPass) {
        if (!it.castShadows || !lightFrustum.sees(it.centre, it.radius)) continue;
      } else {
        if ((it.material->color.a < 1.f) != (pass == Pass::Transparent)) continue;
        if (!frustum.sees(it.centre, it.radius)) {
          ++stats_.culled;
          continue;
        }
      }
      const int kind = it.kind;
      const GLuint prog =
          shadowPass ? i.shadow
                     : i.scene[static_cast<std::size_t>((kind ? 1 : 0) | (it.shadowed ? 2 : 0))];
      if (prog != current) {
        gl::UseProgram(prog);
        current = prog;
      }
      gl::UniformMatrix4fv(i.loc(prog, "uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
      if (!shadowPass) {
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
        gl::UniformMatrix3fv(i.loc(prog, "uNormalMat"), 1, GL_FALSE, glm::value_ptr(n));
        const Material& m = *it.material;
        gl::Uniform4f(i.loc(prog, "uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        if (kind) {
          gl::ActiveTexture(GL_TEXTURE2);
          gl::BindTexture(GL_TEXTURE_2D, i.patterns[static_cast<std::size_t>(kind)]);
          gl::Uniform2f(i.loc(prog, "uTexOffset"), m.textureOffset.x, m.textureOffset.y);
          gl::Uniform2f(i.loc(prog, "uTexScale"), m.textureScale.x, m.textureScale.y);
        }
        gl::Uniform1f(i.loc(prog, "uEmission"), m.emission);
      }
      gl::BindVertexArray(it.gpu->vao);
      gl::DrawElements(GL_TRIANGLES, it.gpu->count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += it.gpu->count / 3;
    }
  };

  // Shadow pass.
  gl::BindFramebuffer(GL_FRAMEBUFFER, i.shadowFbo);
  gl::Viewport(0, 0, kShadowSize, kShadowSize);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_CULL_FACE);
  gl::UseProgram(i.shadow);
  gl::UniformMatrix4fv(i.loc(i.shadow, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
  drawAll(Pass::Shadow);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  timed(stats_.shadowMs);

  const float scale = std::clamp(renderScale, 0.25f, 1.f);
  const int viewW = std::max(1, static_cast<int>(width * scale));
  const int viewH = std::max(1, static_cast<int>(height * scale));
  const bool scaled = viewW != width || viewH != height;
  if (scaled) {
    i.ensureViewTarget(viewW, viewH);
    gl::BindFramebuffer(GL_FRAMEBUFFER, i.viewFbo);
  }
  gl::Viewport(0, 0, viewW, viewH);
  gl::ClearColor(lighting.skyHorizon.r, lighting.skyHorizon.g, lighting.skyHorizon.b, 1.f);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Lit meshes. The game's view is mirrored (see Camera::view), so front faces wind clockwise.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CW);
  for (GLuint prog : i.scene) {
    gl::UseProgram(prog);
    gl::UniformMatrix4fv(i.loc(prog, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::UniformMatrix4fv(i.loc(prog, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    gl::Uniform3f(i.loc(prog, "uSunDir"), sun.x, sun.y, sun.z);
    gl::Uniform3f(i.loc(prog, "uSunColour"), lighting.sunColour.r, lighting.sunColour.g,
                  lighting.sunColour.b);
    gl::Uniform3f(i.loc(prog, "uAmbient"), lighting.ambient.r, lighting.ambient.g,
                  lighting.ambient.b);
    gl::Uniform3f(i.loc(prog, "uFogColour"), lighting.fogColour.r, lighting.fogColour.g,
                  lighting.fogColour.b);
    gl::Uniform2f(i.loc(prog, "uFog"), lighting.fogStart, lighting.fogEnd);
    gl::Uniform3f(i.loc(prog, "uCamera"), eye.x, eye.y, eye.z);
    gl::Uniform1i(i.loc(prog, "uShadow"), 0);
    gl::Uniform1i(i.loc(prog, "uPattern"), 2);
  }
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, i.shadowTex);
  drawAll(Pass::Opaque);
  timed(stats_.opaqueMs);

  // Sky.
  // Drawn after the opaque meshes, at the far plane: only pixels nothing covers pay for it.
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Disable(GL_CULL_FACE);
  gl::UseProgram(i.sky);
  const glm::mat4 invViewProj = glm::inverse(viewProj);
  gl::UniformMatrix4fv(i.loc(i.sky, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(invViewProj));
  gl::Uniform3f(i.loc(i.sky, "uCamera"), eye.x, eye.y, eye.z);
  gl::Uniform3f(i.loc(i.sky, "uTop"), lighting.skyTop.r, lighting.skyTop.g, lighting.skyTop.b);
  gl::Uniform3f(i.loc(i.sky, "uHorizon"), lighting.skyHorizon.r, lighting.skyHorizon.g,
                lighting.skyHorizon.b);
  gl::Uniform3f(i.loc(i.sky, "uGround"), lighting.fogColour.r * 0.8f, lighting.fogColour.g * 0.8f,
                lighting.fogColour.b * 0.75f);
  gl::BindVertexArray(i.emptyVao);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  timed(stats_.skyMs);

  gl::DepthFunc(GL_LESS);

  // Transparent meshes, blended over.
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawAll(Pass::Transparent);
  timed(stats_.transparentMs);

  if (scaled) {
    // The view's texture stretched over the window by a textured quad: it costs software GL what
    // a scaled blit does, and leaves room for effects on the way.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::UseProgram(i.upscale);
    gl::Uniform1i(i.loc(i.upscale, "uView"), 3);
    gl::ActiveTexture(GL_TEXTURE3);
    gl::BindTexture(GL_TEXTURE_2D, i.viewColour);
    gl::BindVertexArray(i.emptyVao);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::Enable(GL_BLEND);
  }
  timed(stats_.upscaleMs);

  // The user interface on top.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  i.drawUi(engine, width, height);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  timed(stats_.uiMs);
}

bool GlRenderer::writePng(const std::string& path, int width, int height, std::string* error) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Rows come bottom-up from OpenGL; PNG wants them top-down.
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                row,
                flipped.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace tr
