// SPDX-License-Identifier: MIT
// The frame: gather what is drawn, then the shadow, opaque, sky, transparent, upscale and UI
// passes. Textures, meshes, static batches and the UI live in their own files.
#include "platform/render/gl_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/cell_occlusion.h"
#include "platform/render/frustum.h"
#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/shaders.h"
#include "platform/render/sky_profile.h"
#include "platform/render/static_batches.h"
#include "platform/render/textures.h"
#include "platform/render/ui_painter.h"

namespace tr {

using render::Batch;
using render::Frustum;
using render::GpuMesh;

namespace {

constexpr int kShadowSize = 512;
constexpr int kDrawsPerFlush = 200;

// One mesh to draw this frame, with world bounds and the lit program's variant (texture kind;
// shadowed when near enough to the camera).
struct Item {
  glm::mat4 model;
  const Material* material;
  const GpuMesh* gpu;
  Vec3 centre;
  float radius;
  bool castShadows;
  int kind = 0;
  bool shadowed = false;
  bool fogged = false;  // wholly beyond the fog's end: it would be drawn in the fog's colour
  bool water = false;   // drawn by the water's own program
  bool shiny = false;   // a polished finish: the program lit by pixel
  bool effect = false;  // particles and marks, faded by vertex
  float depth = 0.f;    // distance of the centre from the eye
  int cell = -1;        // a static batch's cell, for the occlusion test
};

bool sameLook(const Material& a, const Material& b) {
  return a.color == b.color && a.texture == b.texture && a.emission == b.emission &&
         a.renderQueue == b.renderQueue && a.textureScale == b.textureScale &&
         a.textureOffset == b.textureOffset && a.gloss == b.gloss && a.metal == b.metal;
}

// What one frame draws and from where.
struct FrameView {
  glm::mat4 viewProj{1.f};
  glm::mat4 lightViewProj{1.f};
  Vec3 eye{0.f, 2.f, -10.f};
  Vec3 ahead{0.f, 0.f, 1.f};
  Vec3 sun{0.f, -1.f, 0.f};
  float time = 0.f;         // seconds of play: the water's swell moves with it
  std::vector<Item> items;  // dynamic renderers first, then the static batches
};

enum class Pass { Shadow, Opaque, Transparent };

}  // namespace

// What a program was last given in this pass, to leave unchanged uniforms alone.
struct ProgramState {
  struct {
    GLint model = -1, normalMat = -1, color = -1, texOffset = -1, texScale = -1, emission = -1;
    GLint gloss = -1, metal = -1;
  } loc;
  bool fresh = false;  // false: nothing is known, set everything
  glm::mat4 model{1.f};
  Vec4 color{1.f};
  Vec2 texOffset{0.f}, texScale{1.f};
  float emission = 0.f;
  float gloss = 0.f, metal = 0.f;
};

struct GlRenderer::Impl {
  // The lit programs by variant: bit 0 textured, bit 1 receives shadows; then water's and the
  // polished finishes'.
  static constexpr std::size_t kWater = 4;
  static constexpr std::size_t kShiny = 5;
  static constexpr std::size_t kEffect = 6;
  std::array<GLuint, 7> scene{};
  std::array<ProgramState, 7> state{};
  ProgramState shadowState;
  GLuint shadow = 0, sky = 0, upscale = 0;
  GLuint emptyVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  // The far land's outline, painted for the skyline kind it was last drawn with.
  GLuint skyProfileTex = 0;
  int skyProfileKind = -1;
  render::SurfaceTextures patterns;  // by texture kind
  int framesDrawn = 0;
  // The scaled-down target of the 3D view.
  GLuint viewFbo = 0, viewColour = 0, viewDepth = 0;
  int viewW = 0, viewH = 0;
  render::UniformLocations loc;
  render::MeshCache meshes;
  render::StaticBatches batches;
  render::CellOcclusion occlusion;
  render::UiPainter ui;

  bool initPrograms(std::string* error);
  bool initShadowMap(std::string* error);
  void release();
  void ensureViewTarget(int w, int h);
  void ensureSkyProfile(int kind);

  FrameView gather(Engine& engine, int width, int height, const Lighting& lighting);
  void drawItems(const FrameView& view, Pass pass, FrameStats& stats);
  void shadowPass(const FrameView& view, FrameStats& stats);
  // Binds the 3D view's target at `scale` of the window; true when it is not the window.
  bool beginView(int width, int height, float scale, const Lighting& lighting);
  void opaquePass(const FrameView& view, const Lighting& lighting, FrameStats& stats);
  void skyPass(const FrameView& view, const Lighting& lighting);
  void transparentPass(const FrameView& view, FrameStats& stats);
  void upscalePass(int width, int height);
  void uiPass(Engine& engine, int width, int height);
};

bool GlRenderer::Impl::initPrograms(std::string* error) {
  for (std::size_t v = 0; v < scene.size(); ++v) {
    const std::string defines = v == kWater    ? std::string("#define WATER\n")
                                : v == kShiny  ? std::string("#define SHINY\n#define SHADOWS\n")
                                : v == kEffect ? std::string("#define EFFECT\n")
                                               : std::string(v & 1 ? "#define TEXTURED\n" : "") +
                                                     (v & 2 ? "#define SHADOWS\n" : "");
    scene[v] =
        render::compileProgram(shaders::kSceneVertex, shaders::kSceneFragment, error, defines);
    if (!scene[v]) return false;
  }
  for (std::size_t v = 0; v < scene.size(); ++v) {
    auto& l = state[v].loc;
    l.model = gl::GetUniformLocation(scene[v], "uModel");
    l.normalMat = gl::GetUniformLocation(scene[v], "uNormalMat");
    l.color = gl::GetUniformLocation(scene[v], "uColor");
    l.texOffset = gl::GetUniformLocation(scene[v], "uTexOffset");
    l.texScale = gl::GetUniformLocation(scene[v], "uTexScale");
    l.emission = gl::GetUniformLocation(scene[v], "uEmission");
    l.gloss = gl::GetUniformLocation(scene[v], "uGloss");
    l.metal = gl::GetUniformLocation(scene[v], "uMetal");
  }
  shadow = render::compileProgram(shaders::kShadowVertex, shaders::kShadowFragment, error, "");
  if (shadow) shadowState.loc.model = gl::GetUniformLocation(shadow, "uModel");
  sky = shadow ? render::compileProgram(shaders::kSkyVertex, shaders::kSkyFragment, error, "") : 0;
  upscale =
      sky ? render::compileProgram(shaders::kUpscaleVertex, shaders::kUpscaleFragment, error, "")
          : 0;
  return upscale != 0;
}

bool GlRenderer::Impl::initShadowMap(std::string* error) {
  gl::GenTextures(1, &shadowTex);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex);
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
  gl::GenFramebuffers(1, &shadowFbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete && error) *error = "the shadow map framebuffer is incomplete";
  return complete;
}

void GlRenderer::Impl::release() {
  meshes.releaseAll();
  batches.releaseAll();
  occlusion.release();
  ui.release();
  for (GLuint p : scene) {
    if (p) gl::DeleteProgram(p);
  }
  for (GLuint p : {shadow, sky, upscale}) {
    if (p) gl::DeleteProgram(p);
  }
  if (emptyVao) gl::DeleteVertexArrays(1, &emptyVao);
  if (shadowFbo) gl::DeleteFramebuffers(1, &shadowFbo);
  if (shadowTex) gl::DeleteTextures(1, &shadowTex);
  if (skyProfileTex) gl::DeleteTextures(1, &skyProfileTex);
  patterns.release();
  if (viewFbo) {
    gl::DeleteFramebuffers(1, &viewFbo);
    gl::DeleteTextures(1, &viewColour);
    gl::DeleteRenderbuffers(1, &viewDepth);
  }
}

void GlRenderer::Impl::ensureViewTarget(int w, int h) {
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

void GlRenderer::Impl::ensureSkyProfile(int kind) {
  if (kind == skyProfileKind) return;
  if (!skyProfileTex) gl::GenTextures(1, &skyProfileTex);
  const std::vector<unsigned char> texels = render::skyProfile(kind);
  gl::BindTexture(GL_TEXTURE_2D, skyProfileTex);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RG8, render::kSkyProfileSize, 1, 0, GL_RG, GL_UNSIGNED_BYTE,
                 texels.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Round the horizon the outline closes on itself.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  skyProfileKind = kind;
}

// The renderers to draw (static ones into their batches), the camera and the sun's view.
FrameView GlRenderer::Impl::gather(Engine& engine, int width, int height,
                                   const Lighting& lighting) {
  std::vector<MeshRenderer*> statics, dynamics;
  std::uintptr_t signature = 0;
  engine.forEachActiveObject([&](GameObject& o) {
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
  batches.update(statics, signature);

  FrameView v;
  Camera* cam = Camera::main(engine);
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  glm::mat4 view(1.f), proj = glm::perspective(glm::radians(60.f), aspect, 0.3f, 1500.f);
  Vec3 ahead{0.f, 0.f, 1.f};
  // Moving things, the camera among them, are drawn where the frame's time puts them.
  const DrawnPoses& drawn = engine.drawnPoses();
  if (cam) {
    const Pose eye = drawn.pose(cam->gameObject());
    view = Camera::viewFrom(eye.position, eye.rotation);
    proj = cam->projection(aspect);
    v.eye = eye.position;
    ahead = eye.rotation * math::kForward;
  }
  v.viewProj = proj * view;
  v.ahead = ahead;
  v.time = static_cast<float>(std::fmod(engine.time().time, 3600.0));

  // The sun's shadow covers the ground ahead of the camera.
  const float reach = std::clamp(lighting.shadowReach, 5.f, 50.f);
  const Vec3 focus = v.eye + ahead * (reach * 0.6f);
  v.sun = glm::normalize(lighting.sunDirection);
  const glm::mat4 lightView = glm::lookAt(
      focus - v.sun * 150.f, focus, std::fabs(v.sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  v.lightViewProj = glm::ortho(-reach, reach, -reach, reach, 1.f, 320.f) * lightView;

  v.items.reserve(dynamics.size() + batches.size());
  for (MeshRenderer* r : dynamics) {
    const glm::mat4 model = r->worldSpace ? glm::mat4(1.f) : drawn.matrix(r->transform());
    const Vec3 s = r->worldSpace ? Vec3(1.f) : r->transform().lossyScale();
    v.items.push_back(
        {model, &r->material, &meshes.gpuFor(r->mesh),
         Vec3(model * glm::vec4(r->mesh->boundsCentre, 1.f)),
         r->mesh->boundsRadius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}),
         r->castShadows});
  }
  for (const Batch& b : batches.all()) {
    v.items.push_back({glm::mat4(1.f), &b.material, &b.gpu, b.centre, b.radius, b.castShadows});
    v.items.back().cell = b.cell;
  }
  // Each material's batches nearest first: software GL skips the shading of what the depth
  // test already hides, and the draws of one material keep their run (a change of program or
  // texture between draws costs it more than the order saves).
  for (Item& it : v.items) it.depth = glm::distance(it.centre, v.eye);
  auto first = v.items.begin() + static_cast<std::ptrdiff_t>(dynamics.size());
  while (first != v.items.end()) {
    auto last = std::find_if(first + 1, v.items.end(), [&](const Item& it) {
      return !sameLook(*it.material, *first->material);
    });
    std::sort(first, last, [](const Item& a, const Item& b) { return a.depth < b.depth; });
    first = last;
  }
  for (Item& it : v.items) {
    it.water = it.material->texture == "water";
    it.effect = it.material->texture == "effect";
    it.shiny = !it.water && !it.effect && it.material->gloss > 0.f;
    it.kind = it.water || it.shiny || it.effect ? 0 : render::textureKind(it.material->texture);
    const float nearest = it.depth - it.radius;
    it.shadowed = nearest < reach * 1.4f;  // what the shadow square round the view can reach
    it.fogged = lighting.fogEnd > lighting.fogStart && nearest > lighting.fogEnd;
  }
  return v;
}

// One walk of the items draws a pass: the shadow map, the opaque meshes or the transparent ones.
// Software GL copies a program's uniforms into the frame's command stream whenever one changes,
// so a uniform is set only when it differs from what its program already holds (neighbouring
// batches of one material share everything but their buffers).
void GlRenderer::Impl::drawItems(const FrameView& view, Pass pass, FrameStats& stats) {
  const bool shadowPass = pass == Pass::Shadow;
  const Frustum frustum(shadowPass ? view.lightViewProj : view.viewProj);
  GLuint current = 0;
  for (ProgramState& p : state) p.fresh = false;
  shadowState.fresh = false;
  int boundPattern = 0;  // unknown: the UI and other passes use the units too
  int sinceFlush = 0;
  for (const Item& it : view.items) {
    if (shadowPass) {
      if (!it.castShadows || !frustum.sees(it.centre, it.radius)) continue;
    } else {
      if ((it.material->color.a < 1.f) != (pass == Pass::Transparent)) continue;
      if (it.fogged || occlusion.hidden(it.cell) || !frustum.sees(it.centre, it.radius)) {
        ++stats.culled;
        continue;
      }
    }
    const int kind = it.kind;
    const std::size_t variant =
        it.water    ? kWater
        : it.shiny  ? kShiny
        : it.effect ? kEffect
                    : static_cast<std::size_t>((kind ? 1 : 0) | (it.shadowed ? 2 : 0));
    const GLuint prog = shadowPass ? shadow : scene[variant];
    ProgramState& ps = shadowPass ? shadowState : state[variant];
    if (prog != current) {
      gl::UseProgram(prog);
      current = prog;
    }
    if (!ps.fresh || ps.model != it.model) {
      gl::UniformMatrix4fv(ps.loc.model, 1, GL_FALSE, glm::value_ptr(it.model));
      if (!shadowPass) {
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
        gl::UniformMatrix3fv(ps.loc.normalMat, 1, GL_FALSE, glm::value_ptr(n));
      }
      ps.model = it.model;
    }
    if (!shadowPass) {
      const Material& m = *it.material;
      if (!ps.fresh || ps.color != m.color) {
        gl::Uniform4f(ps.loc.color, m.color.r, m.color.g, m.color.b, m.color.a);
        ps.color = m.color;
      }
      if (kind && kind != boundPattern) {
        gl::ActiveTexture(GL_TEXTURE2);
        gl::BindTexture(GL_TEXTURE_2D, patterns.get(kind));
        boundPattern = kind;
      }
      if (kind && (!ps.fresh || ps.texOffset != m.textureOffset || ps.texScale != m.textureScale)) {
        gl::Uniform2f(ps.loc.texOffset, m.textureOffset.x, m.textureOffset.y);
        gl::Uniform2f(ps.loc.texScale, m.textureScale.x, m.textureScale.y);
        ps.texOffset = m.textureOffset;
        ps.texScale = m.textureScale;
      }
      if (!ps.fresh || ps.emission != m.emission) {
        gl::Uniform1f(ps.loc.emission, m.emission);
        ps.emission = m.emission;
      }
      if (it.shiny && (!ps.fresh || ps.gloss != m.gloss || ps.metal != m.metal)) {
        gl::Uniform1f(ps.loc.gloss, m.gloss);
        gl::Uniform1f(ps.loc.metal, m.metal);
        ps.gloss = m.gloss;
        ps.metal = m.metal;
      }
    }
    ps.fresh = true;
    gl::BindVertexArray(it.gpu->vao);
    gl::DrawElements(GL_TRIANGLES, it.gpu->count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += it.gpu->count / 3;
    // Software GL draws nothing until a flush: handing it the frame in parts lets its raster
    // threads fill the first while the rest is still being sent.
    if (!shadowPass && ++sinceFlush == kDrawsPerFlush) {
      gl::Flush();
      sinceFlush = 0;
    }
  }
}

void GlRenderer::Impl::shadowPass(const FrameView& view, FrameStats& stats) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  gl::Viewport(0, 0, kShadowSize, kShadowSize);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_CULL_FACE);
  gl::UseProgram(shadow);
  gl::UniformMatrix4fv(loc(shadow, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(view.lightViewProj));
  drawItems(view, Pass::Shadow, stats);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::Impl::beginView(int width, int height, float renderScale,
                                 const Lighting& lighting) {
  const float scale = std::clamp(renderScale, 0.25f, 1.f);
  const int w = std::max(1, static_cast<int>(width * scale));
  const int h = std::max(1, static_cast<int>(height * scale));
  const bool scaled = w != width || h != height;
  if (scaled) {
    ensureViewTarget(w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, viewFbo);
  }
  gl::Viewport(0, 0, w, h);
  gl::ClearColor(lighting.skyHorizon.r, lighting.skyHorizon.g, lighting.skyHorizon.b, 1.f);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return scaled;
}

void GlRenderer::Impl::opaquePass(const FrameView& view, const Lighting& lighting,
                                  FrameStats& stats) {
  // The game's view is mirrored (see Camera::view), so front faces wind clockwise.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CW);
  const Vec3 sun = view.sun, eye = view.eye;
  for (GLuint prog : scene) {
    gl::UseProgram(prog);
    gl::UniformMatrix4fv(loc(prog, "uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    gl::UniformMatrix4fv(loc(prog, "uLightViewProj"), 1, GL_FALSE,
                         glm::value_ptr(view.lightViewProj));
    gl::Uniform3f(loc(prog, "uSunDir"), sun.x, sun.y, sun.z);
    gl::Uniform3f(loc(prog, "uSunColour"), lighting.sunColour.r, lighting.sunColour.g,
                  lighting.sunColour.b);
    gl::Uniform3f(loc(prog, "uAmbient"), lighting.ambient.r, lighting.ambient.g,
                  lighting.ambient.b);
    gl::Uniform3f(loc(prog, "uGroundAmbient"), lighting.groundAmbient.r, lighting.groundAmbient.g,
                  lighting.groundAmbient.b);
    gl::Uniform3f(loc(prog, "uFogColour"), lighting.fogColour.r, lighting.fogColour.g,
                  lighting.fogColour.b);
    gl::Uniform2f(loc(prog, "uFog"), lighting.fogStart, lighting.fogEnd);
    gl::Uniform3f(loc(prog, "uCamera"), eye.x, eye.y, eye.z);
    gl::Uniform1i(loc(prog, "uShadow"), 0);
    gl::Uniform1i(loc(prog, "uPattern"), 2);
  }
  // Water and the polished finishes mirror the sky.
  for (GLuint mirror : {scene[kWater], scene[kShiny]}) {
    gl::UseProgram(mirror);
    gl::Uniform3f(loc(mirror, "uSkyTop"), lighting.skyTop.r, lighting.skyTop.g, lighting.skyTop.b);
    gl::Uniform3f(loc(mirror, "uSkyHorizon"), lighting.skyHorizon.r, lighting.skyHorizon.g,
                  lighting.skyHorizon.b);
  }
  gl::UseProgram(scene[kWater]);
  gl::Uniform1f(loc(scene[kWater], "uTime"), view.time);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex);
  occlusion.begin(batches.generation(), batches.cells().size(), view.eye, view.ahead);
  drawItems(view, Pass::Opaque, stats);
  occlusion.test(batches.cells(), view.viewProj, Frustum(view.viewProj), view.eye,
                 lighting.fogEnd > lighting.fogStart ? lighting.fogEnd : 1e30f);
}

void GlRenderer::Impl::skyPass(const FrameView& view, const Lighting& lighting) {
  // Drawn after the opaque meshes, at the far plane: only pixels nothing covers pay for it.
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Disable(GL_CULL_FACE);
  gl::UseProgram(sky);
  const glm::mat4 invViewProj = glm::inverse(view.viewProj);
  gl::UniformMatrix4fv(loc(sky, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(invViewProj));
  gl::Uniform3f(loc(sky, "uCamera"), view.eye.x, view.eye.y, view.eye.z);
  gl::Uniform3f(loc(sky, "uTop"), lighting.skyTop.r, lighting.skyTop.g, lighting.skyTop.b);
  gl::Uniform3f(loc(sky, "uHorizon"), lighting.skyHorizon.r, lighting.skyHorizon.g,
                lighting.skyHorizon.b);
  gl::Uniform3f(loc(sky, "uFogColour"), lighting.fogColour.r, lighting.fogColour.g,
                lighting.fogColour.b);
  gl::Uniform3f(loc(sky, "uSunDir"), view.sun.x, view.sun.y, view.sun.z);
  gl::Uniform3f(loc(sky, "uSunColour"), lighting.sunColour.r, lighting.sunColour.g,
                lighting.sunColour.b);
  gl::Uniform1f(loc(sky, "uTime"), view.time);
  gl::Uniform2f(loc(sky, "uSkyline"), static_cast<float>(lighting.skyline), lighting.skylineHeight);
  gl::Uniform3f(loc(sky, "uSkylineColour"), lighting.skylineColour.r, lighting.skylineColour.g,
                lighting.skylineColour.b);
  gl::Uniform1i(loc(sky, "uClouds"), 4);
  gl::Uniform1i(loc(sky, "uSkyProfile"), 5);
  gl::ActiveTexture(GL_TEXTURE5);
  ensureSkyProfile(static_cast<int>(lighting.skyline));
  gl::BindTexture(GL_TEXTURE_2D, skyProfileTex);
  gl::ActiveTexture(GL_TEXTURE4);
  gl::BindTexture(GL_TEXTURE_2D, patterns.get(render::kCloudKind));
  gl::BindVertexArray(emptyVao);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::DepthFunc(GL_LESS);
}

void GlRenderer::Impl::transparentPass(const FrameView& view, FrameStats& stats) {
  // Blended over the opaque meshes and the sky.
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // They leave the depth alone: overlapping puffs and marks blend instead of cutting each other.
  gl::DepthMask(GL_FALSE);
  drawItems(view, Pass::Transparent, stats);
  gl::DepthMask(GL_TRUE);
}

void GlRenderer::Impl::upscalePass(int width, int height) {
  // The view's texture stretched over the window by a textured quad: it costs software GL what
  // a scaled blit does, and leaves room for effects on the way.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_DEPTH_TEST);
  gl::UseProgram(upscale);
  gl::Uniform1i(loc(upscale, "uView"), 3);
  gl::ActiveTexture(GL_TEXTURE3);
  gl::BindTexture(GL_TEXTURE_2D, viewColour);
  gl::BindVertexArray(emptyVao);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::Enable(GL_BLEND);
}

void GlRenderer::Impl::uiPass(Engine& engine, int width, int height) {
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  ui.draw(engine, width, height, loc);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  if (impl_->scene[0]) impl_->release();  // never initialised: no context to release into
}

bool GlRenderer::init(std::string* error) {
  Impl& i = *impl_;
  if (!i.initPrograms(error)) return false;
  gl::GenVertexArrays(1, &i.emptyVao);
  if (!i.ui.init(error) || !i.initShadowMap(error) || !i.occlusion.init(error)) return false;
  return true;
}

std::size_t GlRenderer::liveMeshes() const {
  return impl_->meshes.size();
}

void GlRenderer::releaseUnusedMeshes() {
  impl_->meshes.releaseUnused();
}

void GlRenderer::draw(Engine& engine, int width, int height) {
  Impl& i = *impl_;
  stats_ = {};
  // The surface patterns are painted from the second frame on: the first (the splash) has the
  // processor to itself.
  if (i.framesDrawn++ == 1) i.patterns.start();
  releaseUnusedMeshes();
  auto mark = std::chrono::steady_clock::now();
  auto timed = [&](double& into) {
    if (!timePasses) return;
    gl::Finish();
    const auto now = std::chrono::steady_clock::now();
    into = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
  };
  // A scene may bring its own sky, sun and fog.
  const SceneLighting* own = nullptr;
  engine.forEachActiveObject([&](GameObject& o) {
    if (own) return;
    auto* l = o.getComponent<SceneLighting>();
    if (l && l->isActiveAndEnabled()) own = l;
  });
  const Lighting& lighting = own ? own->lighting : this->lighting;
  const FrameView view = i.gather(engine, width, height, lighting);
  i.shadowPass(view, stats_);
  timed(stats_.shadowMs);
  const bool scaled = i.beginView(width, height, renderScale, lighting);
  i.opaquePass(view, lighting, stats_);
  timed(stats_.opaqueMs);
  i.skyPass(view, lighting);
  timed(stats_.skyMs);
  i.transparentPass(view, stats_);
  timed(stats_.transparentMs);
  if (scaled) i.upscalePass(width, height);
  timed(stats_.upscaleMs);
  i.uiPass(engine, width, height);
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
