// SPDX-License-Identifier: MIT
#pragma once
// GLSL 3.30 sources of the renderer's programs; the renderer puts the version line first.

namespace tr::shaders {

// The lit scene, compiled once per combination of TEXTURED and SHADOWS (and once as WATER, once
// as SHINY for the cars' paint, glass and chrome, once as EFFECT for particles and marks):
// software GL runs both sides of every branch, so work a material does not need must be left out of
// its program.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aOpen;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
uniform vec3 uSunDir;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
out float vDiffuse;
out float vFog;
out vec3 vAmbient;
#ifdef TEXTURED
out vec3 vTint;
#endif
#if defined(TEXTURED) || defined(EFFECT)
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec3 vLight;
#endif
#if defined(WATER) || defined(SHINY)
out vec3 vWorld;
#endif
#ifdef SHINY
out vec3 vNormal;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
#if defined(WATER) || defined(SHINY)
  vWorld = w.xyz;
#endif
#ifdef SHINY
  vNormal = uNormalMat * aNormal;
#endif
  // Fog by vertex: it starts far out, where the ground's 20 m tiles are small on screen.
  vFog = clamp((length(w.xyz - uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  // Low-poly faces are flat: lighting per vertex is exact on them and smooth on the hills.
  vec3 n = normalize(uNormalMat * aNormal);
  // The ambient light is the sky's from above and the ground's bounce from below, dimmed where
  // the mesh baked its surroundings closing in (a wall's foot, a cut, under a rail); the sun a
  // little too, so the darkening reads in sunlight.
  vAmbient = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y) * aOpen;
  vDiffuse = max(dot(n, -uSunDir), 0.0) * (0.7 + 0.3 * aOpen);
#if defined(EFFECT)
  vUv = aUv;
#elif defined(TEXTURED)
  vUv = aUv * uTexScale + uTexOffset;
  // Broad drifts of colour by where the surface lies, tens of metres across, so a tiling pattern
  // fine enough for the car's distance never repeats the same field: drier or greener, newer or
  // older. Per vertex: a second texture lookup per pixel cost a third of the frame.
  float dry = sin(w.x * 0.031 + 2.0 * sin(w.z * 0.017)) * sin(w.z * 0.027 + 1.3);
  float light = sin(w.x * 0.011 - w.z * 0.013 + 0.7);
  vTint = vec3(1.0 + 0.09 * dry, 1.0 + 0.01 * dry, 1.0 - 0.1 * dry) * (1.0 + 0.06 * light);
#endif
#ifdef SHADOWS
  // The light's projection is orthographic: no divide needed, and it interpolates linearly.
  // Looked up a little off the surface, along its normal: a face the sun grazes no longer
  // shadows itself in stripes where its depth and the map's texels disagree.
  vLight = (uLightViewProj * (w + vec4(n * 0.12, 0.0))).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * w;
})";

// Three ways to shade, chosen by define: WATER first, then SHINY, then the plain path that
// TEXTURED, SHADOWS and EFFECT add to. Both stages must be compiled with the same defines, or the
// inputs here lose their matching outputs. A shadow cuts sunlight to 0.35 of its strength and
// leaves the ambient alone; the 0.002 taken off the depth keeps a surface from shading itself.
// Under EFFECT vUv is no texture coordinate: x scales the alpha and y raises the emission.
// Emission of 1 shows the bare colour, and fog is mixed in last, over glowing surfaces as well.
inline constexpr const char* kSceneFragment = R"(
in float vDiffuse;
in float vFog;
in vec3 vAmbient;
out vec4 frag;
uniform vec4 uColor;
uniform float uEmission;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vTint;
uniform sampler2D uPattern;
#endif
#ifdef EFFECT
in vec2 vUv;
#endif
#ifdef SHADOWS
in vec3 vLight;
uniform sampler2DShadow uShadow;
#endif
#ifdef WATER
in vec3 vWorld;
uniform vec3 uCamera;
uniform vec3 uSunDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uTime;
uniform vec2 uFog;
#endif
#ifdef SHINY
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uCamera;
uniform vec3 uSunDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uGloss;
uniform float uMetal;
#endif
void main() {
#ifdef WATER
  // The surface's slope from a few crossing swells, calmer with distance where they would
  // only shimmer; the eye sees the sky mirrored at a grazing angle and the water's own colour
  // looking down into it, with the sun's glint on top.
  vec3 toEye = uCamera - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / dist;
  vec2 p = vWorld.xz;
  float t = uTime;
  vec2 g = vec2(0.8, 0.6) * cos(dot(p, vec2(0.8, 0.6)) * 0.7 + t * 1.1) * 0.5;
  g += vec2(-0.45, 0.89) * cos(dot(p, vec2(-0.45, 0.89)) * 1.6 + t * 1.7) * 0.3;
  g += vec2(0.96, -0.28) * cos(dot(p, vec2(0.96, -0.28)) * 3.3 + t * 2.6) * 0.2;
  g += vec2(-0.2, -0.98) * cos(dot(p, vec2(-0.2, -0.98)) * 6.1 + t * 3.5) * 0.12;
  g *= 0.22 * clamp(1.0 - dist / 350.0, 0.25, 1.0);
  vec3 n = normalize(vec3(-g.x, 1.0, -g.y));
  float facing = max(dot(n, v), 0.0);
  // Capped: at a grazing angle a river mirrors the pale haze whole and would read as paving.
  float fresnel = 0.04 + 0.56 * pow(1.0 - facing, 4.0);
  vec3 r = reflect(-v, n);
  float up = clamp(r.y * 2.5, 0.0, 1.0);
  vec3 sky = mix(uSkyHorizon * 0.8, uSkyTop, up * (2.0 - up));
  // Deeper toward the eye's feet, where one looks furthest into it.
  vec3 body = uColor.rgb * (uAmbient + uSunColour * 0.45) * mix(1.0, 0.65, facing);
  vec3 colour = mix(body, sky, fresnel);
  float glint = pow(max(dot(r, -uSunDir), 0.0), 200.0);
  colour += uSunColour * glint * 1.8;
  // Fogged by pixel: one quad spans the whole river, and by vertex its far corners would fog it all.
  float fog = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  frag = vec4(mix(colour, uFogColour, fog), uColor.a);
#elif defined(SHINY)
  // Lit by pixel: a car is small on screen and its rounded panels need the normal between their
  // vertices. Clear coat over paint: the sun's highlight and the sky mirrored more and more
  // toward the edges (fresnel); glass is mostly that mirror; chrome mirrors in its own colour.
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCamera - vWorld);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  float sun = max(dot(n, -uSunDir), 0.0);
  float lit = 1.0;
#ifdef SHADOWS
  lit = mix(0.35, 1.0, texture(uShadow, vec3(vLight.xy, min(vLight.z, 1.0) - 0.002)));
#endif
  vec3 r = reflect(-v, n);
  float up = clamp(r.y * 2.5, 0.0, 1.0);
  // Above the horizon the sky; below it the ground's darker bounce.
  vec3 env = r.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, up * (2.0 - up))
                        : mix(uSkyHorizon * 0.6, uAmbient * 0.45, clamp(-r.y * 4.0, 0.0, 1.0));
  float f0 = mix(0.04, 0.75, uMetal);
  float fresnel = (f0 + (1.0 - f0) * pow(1.0 - facing, 5.0)) * uGloss;
  vec3 albedo = uColor.rgb;
  vec3 colour = albedo * (uAmbient * (0.75 + 0.25 * n.y) + uSunColour * sun * lit) * (1.0 - uMetal);
  colour = mix(colour, env * mix(vec3(1.0), albedo * 1.4, uMetal), fresnel);
  float shininess = mix(12.0, 320.0, uGloss * uGloss);
  colour += uSunColour * pow(max(dot(r, -uSunDir), 0.0), shininess) * uGloss * 1.6 * lit;
  colour = mix(colour, albedo, uEmission);
  frag = vec4(mix(colour, uFogColour, vFog), uColor.a);
#else
  vec3 albedo = uColor.rgb;
#ifdef TEXTURED
  albedo *= texture(uPattern, vUv).rgb * vTint;
#endif
  float light = vDiffuse;
#ifdef SHADOWS
  // One filtered comparison: the sampler blends the four nearest depth tests. Outside the map
  // its border's far depth leaves everything lit (clamping there stretched the edge's texels
  // into streaks).
  light *= mix(0.35, 1.0, texture(uShadow, vec3(vLight.xy, min(vLight.z, 1.0) - 0.002)));
#endif
  vec3 colour = albedo * (vAmbient + uSunColour * light);
#ifdef EFFECT
  colour = mix(colour, albedo, max(uEmission, vUv.y));
  frag = vec4(mix(colour, uFogColour, vFog), uColor.a * vUv.x);
#else
  colour = mix(colour, albedo, uEmission);
  frag = vec4(mix(colour, uFogColour, vFog), uColor.a);
#endif
#endif
})";

// Draws the scene as the light sees it, for depth alone. The position sits at location 0 as in
// kSceneVertex, so the vertex arrays made for the lit pass serve here and the other attributes are
// ignored. uLightViewProj must hold the same matrix in both programs: the lit pass projects each
// point with it again and maps -1..1 to 0..1, so a point in the middle of the light's view is
// looked up at 0.5, 0.5. The small step along the normal is taken only at that lookup, so the
// depths stored here are those of the real surface.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

// A cell's bounding box for the occlusion test: the unit cube's corners stretched over it.
inline constexpr const char* kBoxVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uBox;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uBox * vec4(aPos, 1.0); })";

// Empty because the depth is written without the shader's help and there is no colour to output.
// It neither discards nor changes the depth, so the depth test may run before it. A colour output
// added here would need a colour attachment to land in.
inline constexpr const char* kShadowFragment = R"(
void main() {})";

// One triangle covers the screen, its corners made from gl_VertexID, so no vertex attributes are
// read and the draw must ask for three vertices. They are (-1, -1), (3, -1) and (-1, 3): the
// screen's far corner (1, 1) lies halfway along the long edge, so the whole square is inside and
// no diagonal seam crosses it. Subtracting uCamera * far.w rather than dividing by far.w keeps the
// ray linear; its length is wrong but its direction is right. The depth 0.999 lies just short of
// the far plane, behind nearly everything the scene draws.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamera;
noperspective out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The view ray in homogeneous form is linear across the screen, so the corners carry it
  // and each pixel only normalises.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz - uCamera * far.w;
  gl_Position = vec4(p, 0.999, 1.0);
})";

// The layers go on from back to front, so their order matters: gradient and glow, clouds, the disc
// dimmed by the cloud before it, the haze, then the far range and the near one over it. y is the
// sine of the elevation, the unit uSkyline.y uses: a height of 0.1 and a profile value of 0.4 put
// an outline at y = 0.04. The 0.06 added to y bounds the cloud coordinates near the horizon. The
// bearing runs from -pi to pi, and the factor 0.15915494, one over 2 pi, with 0.5 added maps it to
// 0..1 across the profile.
inline constexpr const char* kSkyFragment = R"(
noperspective in vec3 vRay;
out vec4 frag;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColour;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform float uTime;
uniform sampler2D uClouds;
// The land beyond the map: x the kind (0 none, else hills, a town's skyline or peaks), y its
// height (the sine of its elevation); its outline by bearing, far range in r, near in g.
uniform vec2 uSkyline;
uniform vec3 uSkylineColour;
uniform sampler2D uSkyProfile;

void main() {
  vec3 d = normalize(vRay);
  float y = d.y;
  float up = clamp(y * 1.4, 0.0, 1.0);
  up = up * (2.0 - up);  // eases out: the horizon's colour climbs a little way up
  vec3 c = mix(uHorizon, uTop, up);
  // The sun: a bright disc in a wide glow (powers by products: pow costs a log and an exp).
  float toSun = max(dot(d, -uSunDir), 0.0);
  float sun2 = toSun * toSun;
  float sun6 = sun2 * sun2 * sun2;
  float sun12 = sun6 * sun6;
  float sun24 = sun12 * sun12;
  c += uSunColour * (sun24 * sun24 * 0.35 + sun6 * 0.08);
  float disc = smoothstep(0.9993, 0.9997, toSun);
  // Clouds on a plane overhead drifting with the wind, thinning toward the horizon where the
  // plane's texels would crowd into a shimmer; lit on the sun's side.
  float cover = 0.0;
  if (y > 0.0) {
    vec2 uv = d.xz / (y + 0.06) * 0.22 + vec2(0.004, 0.0015) * uTime;
    cover = texture(uClouds, uv).r * smoothstep(0.015, 0.2, y) * 0.9;
    vec3 cloud = mix(uHorizon * 0.86, vec3(1.0), 0.55 + 0.45 * sun2 * sun2);
    c = mix(c, cloud, cover);
  }
  c = mix(c, vec3(1.0, 0.97, 0.9) * 1.2, disc * (1.0 - cover));
  // The haze: at the horizon the sky is the fog's colour, so fogged land meets it unseen.
  c = mix(uFogColour, c, smoothstep(0.0, 0.12, y));
  // Far land over the horizon, hazed into the fog toward its foot: fogged ground runs into it,
  // and its outline, not a ruled line, meets the sky. A nearer, darker range in front of it.
  if (uSkyline.x > 0.5) {
    vec2 land = texture(uSkyProfile, vec2(atan(d.z, d.x) * 0.15915494 + 0.5, 0.5)).rg;
    float far = land.r * uSkyline.y;
    float near = land.g * uSkyline.y;
    const float edge = 0.0012;  // about a pixel at 720 lines: an outline without stairs
    float inFar = 1.0 - smoothstep(far - edge, far + edge, y);
    float inNear = 1.0 - smoothstep(near - edge, near + edge, y);
    float haze = clamp(y / max(uSkyline.y, 0.001), 0.0, 1.0);
    float foot = smoothstep(0.0, 0.35, haze);
    vec3 farColour = mix(uFogColour, uSkylineColour, (0.4 + 0.25 * haze) * foot);
    vec3 nearColour = mix(uFogColour, uSkylineColour, (0.7 + 0.3 * haze) * foot);
    c = mix(c, farColour, inFar);
    c = mix(c, nearColour, inNear);
  }
  frag = vec4(c, 1.0);
})";

// Every UI pixel: the atlas's coverage (glyph, disc or white) times the vertex colour.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
noperspective out vec2 vUv;
noperspective out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// Only the red channel of the atlas is read, as coverage, and it scales the alpha rather than the
// colour: coverage 0.5 under a vertex alpha of 0.8 gives 0.4. The colour is not multiplied by the
// alpha, so blending has to weigh it by source alpha, or glyph edges come out too bright. A solid
// shape takes the same path by pointing its uv at a fully covered texel, so text and panels can
// share one program and one texture.
inline constexpr const char* kUiFragment = R"(
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 frag;
uniform sampler2D uFont;
void main() { frag = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r); })";

// The scaled-down 3D view stretched over the window.
inline constexpr const char* kUpscaleVertex = R"(
noperspective out vec2 vUv;
void main() {
  // A quad as a strip of four corners.
  vec2 p = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0,
                gl_VertexID >= 2 ? 1.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";

// A plain copy: vUv runs from 0 to 1 over the window whatever the size of the view texture, so a
// change of scale needs nothing new here. How smooth the result looks is up to the filter set on
// the texture: at half scale one texel spreads over 2 by 2 window pixels. The vertex stage makes
// its corners in strip order, so the draw must be a triangle strip of four vertices.
inline constexpr const char* kUpscaleFragment = R"(
noperspective in vec2 vUv;
out vec4 frag;
uniform sampler2D uView;
void main() { frag = texture(uView, vUv); })";

}  // namespace tr::shaders
