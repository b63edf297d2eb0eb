#include "engine/render/shader_sources.h"

#include <array>

namespace pounce {
namespace {

// Lit surfaces: one directional light, a sky-and-ground ambient, a faint rim and, for glossy
// materials only, a soft highlight. All but the diffuse light and the highlight changes slowly
// across a surface and is summed per vertex into one colour. Many meshes share one draw: each
// instance brings its transform and its material (colour, emission, glossiness and unlit, 0 or
// 1). The highlight's branch costs nothing where a triangle's glossiness is 0 (llvmpipe skips
// a branch no pixel of a block takes), and one program instead of a glossy variant saves a
// compile at start-up and keeps glossy and matte meshes of one shape in one draw.
// Shadow discs are drawn by it too, as black unlit planes whose instances say aDisc = 1: the
// plane (-0.5..0.5) fades from its middle to nothing at its rim. A disc has no highlight, so
// its vToEye carries where in the disc a pixel is and a negative vGloss marks it; other
// surfaces skip the fade as they skip the highlight. A program of their own would cost a
// start-up its compile and its first draw, a few ms each on a software driver.
constexpr ShaderSource kLit{"lit", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aEmission;
layout(location = 11) in vec2 aGlossUnlit;
layout(location = 12) in float aDisc;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uLightColor;
out vec3 vNormal;
out vec3 vToEye;
out vec3 vBase;
flat out vec4 vDiffuse;
flat out float vGloss;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  vNormal = n;
  vec3 toEye = uCameraPos - world.xyz;
  vec3 ambient = uAmbient * mix(0.65, 1.0, 0.5 + 0.5 * n.y);
  float rim = pow(1.0 - max(dot(n, normalize(toEye)), 0.0), 3.0) * 0.12;
  float unlit = aGlossUnlit.y;
  vBase = mix(aColor.rgb * ambient + rim * ambient, aColor.rgb, unlit) + aEmission;
  vDiffuse = vec4(aColor.rgb * uLightColor * (1.0 - unlit), aColor.a);
  bool disc = aDisc > 0.5;
  vToEye = disc ? vec3(aPosition.xz * 2.0, 0.0) : toEye;
  vGloss = disc ? -1.0 : aGlossUnlit.x * (1.0 - unlit);
  gl_Position = uViewProj * world;
}
)",
                            R"(
in vec3 vNormal;
in vec3 vToEye;
in vec3 vBase;
flat in vec4 vDiffuse;
flat in float vGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDir;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 colour = vBase + vDiffuse.rgb * diffuse;
  float alpha = vDiffuse.a;
  if (vGloss > 0.0 && diffuse > 0.0) {
    vec3 halfway = normalize(toLight + normalize(vToEye));
    float shine = mix(8.0, 96.0, vGloss);
    colour += uLightColor * (vGloss * pow(max(dot(n, halfway), 0.0), shine) * 0.6);
  } else if (vGloss < 0.0) {
    alpha *= 1.0 - smoothstep(0.15, 1.0, length(vToEye.xy));
  }
  fragColor = vec4(colour, alpha);
}
)"};

// Camera-facing quads: each corner is pushed out from the particle's centre along the
// camera's right and up axes.
constexpr ShaderSource kParticle{"particle", R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vec3 p = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aSize * 0.5);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)",
                                 R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, d));
  // Additive sparks come premultiplied (blend one, one); others are straight alpha.
  fragColor = mix(vec4(vColor.rgb, a), vec4(vColor.rgb * a, a), uAdditive);
}
)"};

// The 2D painter: pixels to clip space, a texture (white when none) times a colour, and
// rounded corners from the distance to the rectangle's rounded edge.
constexpr ShaderSource kPainter{"painter", R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
                                R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float r = vShape.z;
  vec2 q = abs(vLocal) - (vShape.xy - vec2(r));
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  c.a *= clamp(0.5 - d, 0.0, 1.0);
  fragColor = c;
}
)"};

constexpr std::array<const ShaderSource*, 3> kAll{&kLit, &kParticle, &kPainter};

}  // namespace

const ShaderSource& litShader() noexcept {
  return kLit;
}
const ShaderSource& particleShader() noexcept {
  return kParticle;
}
const ShaderSource& painterShader() noexcept {
  return kPainter;
}
std::span<const ShaderSource* const> allShaders() noexcept {
  return kAll;
}

}  // namespace pounce
