#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace tr::shaders {

inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
})";

inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
out vec4 frag;
uniform vec4 uColor;
uniform int uTexture;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform float uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform vec3 uCamera;
uniform sampler2DShadow uShadow;
uniform sampler2D uPattern;
vec3 pattern(vec2 uv) {
  if (uTexture == 0) return vec3(1.0);
  return texture(uPattern, uv).rgb;
}
float lit() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // One filtered comparison: the sampler blends the four nearest depth tests.
  return texture(uShadow, vec3(p.xy, p.z - 0.002));
}
void main() {
  vec3 albedo = uColor.rgb * pattern(vUv * uTexScale + uTexOffset);
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uSunDir), 0.0);
  float dist = length(vWorld - uCamera);
  // Shadows only matter near the camera; far pixels skip the lookup.
  float shade = diffuse > 0.0 && dist < 60.0 ? mix(0.35, 1.0, lit()) : 1.0;
  vec3 colour = albedo * (uAmbient + uSunColour * diffuse * shade);
  colour = mix(colour, albedo, uEmission);
  float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  frag = vec4(mix(colour, uFogColour, f), uColor.a);
})";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {})";

inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
})";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 frag;
uniform mat4 uInvViewProj;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCamera);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(dir.y * 1.4, 0.0, 1.0), 0.7))
                        : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
  frag = vec4(c, 1.0);
})";

inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 frag;
uniform int uFill;
uniform float uAmount;
uniform sampler2D uFont;
void main() {
  if (vMode == 1) {
    frag = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
    return;
  }
  // Shapes: 2 a disc, 3 a rectangle with rounded corners; both with a soft edge.
  if (vMode == 2) {
    float d = length(vUv - 0.5) * 2.0;
    float edge = 1.0 - smoothstep(0.94, 1.0, d);
    if (edge <= 0.0) discard;
    frag = vec4(vColor.rgb, vColor.a * edge);
    return;
  }
  if (vMode == 3) {
    vec2 q = abs(vUv - 0.5) * 2.0;
    vec2 c = max(q - 0.72, 0.0) / 0.28;
    float edge = 1.0 - smoothstep(0.9, 1.0, length(c));
    if (edge <= 0.0) discard;
    frag = vec4(vColor.rgb, vColor.a * edge);
    return;
  }
  if (uFill == 1 && vUv.x > uAmount) discard;
  if (uFill == 2 && vUv.y > uAmount) discard;
  if (uFill == 3) {
    vec2 d = vUv - 0.5;
    float a = atan(d.x, d.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    if (a > uAmount) discard;
  }
  frag = vColor;
})";

}  // namespace tr::shaders
