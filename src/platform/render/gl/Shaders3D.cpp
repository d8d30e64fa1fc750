/*
 * GLSL sources for drawing a scene: a depth-only shadow pass, then sky, ground, instanced meshes
 * and particles, plus a pair that writes nothing but depth. Each vertex source feeds the fragment
 * source of the same name through matching in and out variables. None of them has a #version line,
 * and SHADOWS and SUN are tested with #if, so both belong in text placed ahead of the source, with
 * SHADOWS equal in both stages of a program.
 */
#include "platform/render/gl/Shaders3D.h"

// Software GL shades every pixel on the CPU, so the per-pixel work is kept to a few
// operations: lighting is computed per vertex (exact for flat faces) and the pixel only
// picks between its lit and shadowed colour and adds fog.

// Fog factor 0..1 over the distance range uFog (start, end), eased at both ends.
#define STUNTWAY_FOG                                                                    \
  "uniform vec3 uCameraPosition;\n"                                                     \
  "uniform vec2 uFog;\n"                                                                \
  "float fogAt(vec3 world) {\n"                                                         \
  "  float f = clamp((distance(world, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n" \
  "  return f * f * (3.0 - 2.0 * f);\n"                                                 \
  "}\n"

// Sunlight reaching a point (1 = lit) from its shadow-map coordinates; shadows fade out
// towards the edge of the mapped area instead of stopping at a line. Four filtered
// lookups half a texel apart blend a 3x3 texel tent of comparisons: soft edges without
// stair steps.
#define STUNTWAY_SUN_VISIBILITY                                                         \
  "#if SHADOWS\n"                                                                       \
  "uniform sampler2DShadow uShadowMap;\n"                                               \
  "uniform float uShadowTexel;\n"                                                       \
  "in vec3 vShadowCoord;\n"                                                             \
  "float sunVisibility() {\n"                                                           \
  "  vec2 edge = abs(vShadowCoord.xy - 0.5) * 2.0;\n"                                   \
  "  float fade = clamp((max(edge.x, edge.y) - 0.8) * 5.0, 0.0, 1.0);\n"                \
  "  vec2 d = vec2(uShadowTexel, -uShadowTexel);\n"                          \
  "  float lit = texture(uShadowMap, vShadowCoord + d.xxx * vec3(1, 1, 0))\n"           \
  "            + texture(uShadowMap, vShadowCoord + d.xyx * vec3(1, 1, 0))\n"           \
  "            + texture(uShadowMap, vShadowCoord + d.yxx * vec3(1, 1, 0))\n"           \
  "            + texture(uShadowMap, vShadowCoord + d.yyx * vec3(1, 1, 0));\n"          \
  "  return mix(lit * 0.25, 1.0, fade);\n"                                              \
  "}\n"                                                                                 \
  "#else\n"                                                                             \
  "float sunVisibility() { return 1.0; }\n"                                             \
  "#endif\n"

namespace engine::gl::shaders3d {

// The inverse transpose keeps normals perpendicular under uneven scaling, but needs a model matrix
// without a zero scale. Ambient light runs from 1.0 on upward faces to 0.64 on downward ones. With
// facing 0.6, sine is 0.8, so the normal offset is scaled by 0.86 and the depth bias by about
// 1.83; at grazing angles the bias stops at 4.5. uDepthClip (1, -50) keeps depths from 50 on, (-1,
// 50) the nearer part, and (0, 0) everything. The layer shift is multiplied by w so that the
// perspective divide leaves the same depth step at every distance.
const char* const kMeshVertex = STUNTWAY_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aLayer;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uDepthClip;  // keeps what has x * camera depth + y >= 0, while clipping is on
out vec3 vShaded;  // colour in shadow
out vec3 vLit;     // colour in sunlight
out float vFog;
out float vAlpha;
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // look up shadows a little off the surface: no acne
uniform float uShadowSlopeBias;     // map depth across one texel of a surface facing the sun
out vec3 vShadowCoord;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
  // A normal longer than one brightens the surface there: painted stripes and tiles.
  vec3 paint = aColor.rgb * length(aNormal);
  vShaded = paint * uAmbient * (0.82 + 0.18 * n.y);
  vLit = vShaded + paint * uLightColor * max(dot(n, uToLight), 0.0);
  vFog = fogAt(world.xyz);
  vAlpha = aColor.a;
#if SHADOWS
  // A face at a grazing angle to the sunlight spans more depth per texel: it is looked
  // up further off its surface and further towards the sun (slope-scaled bias).
  float facing = max(dot(n, uToLight), 0.0);
  float sine = sqrt(1.0 - facing * facing);
  vShadowCoord = (uShadowMatrix * (world + vec4(n * uShadowNormalOffset * (0.3 + 0.7 * sine), 0.0))).xyz;
  vShadowCoord.z -= uShadowSlopeBias * (0.5 + min(sine / max(facing, 0.05), 4.0));
#endif
  gl_Position = uViewProjection * world;
  gl_ClipDistance[0] = uDepthClip.x * gl_Position.w + uDepthClip.y;
  // Coplanar faces of different shapes: the layer decides, a few depth steps apart.
  gl_Position.z -= aLayer * 8e-7 * gl_Position.w;
}
)";

// Fog is mixed in before multiplying by alpha, so the output is premultiplied and see-through
// shapes fade to the fog colour at their own opacity. Shadows fade from 80% of the way to the
// map's edge: at 90% an unlit point already counts as half lit.
const char* const kMeshFragment = STUNTWAY_SUN_VISIBILITY R"(
uniform vec3 uFogColor;
in vec3 vShaded;
in vec3 vLit;
in float vFog;
in float vAlpha;
out vec4 fragColor;
void main() {
  vec3 color = mix(mix(vShaded, vLit, sunVisibility()), uFogColor, vFog);
  fragColor = vec4(color * vAlpha, vAlpha);
}
)";

// Attribute locations match kMeshVertex, so the same vertex and instance buffers serve both
// passes. This matrix gives clip space, whereas uShadowMatrix has to give 0..1 map coordinates.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without any fragment output.
const char* const kShadowFragment = R"(
void main() {}
)";

// The ground's normal is straight up, so the shadow offset is simply added to y.
const char* const kGroundVertex = R"(
layout(location = 0) in vec2 aGround;  // world x, z
uniform mat4 uViewProjection;
uniform float uGroundHeight;
uniform vec2 uDepthClip;
out vec3 vWorld;
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowCoord;
#endif
void main() {
  vec4 world = vec4(aGround.x, uGroundHeight, aGround.y, 1.0);
  vWorld = world.xyz;
#if SHADOWS
  vShadowCoord = (uShadowMatrix * (world + vec4(0.0, uShadowNormalOffset, 0.0, 0.0))).xyz;
#endif
  gl_Position = uViewProjection * world;
  gl_ClipDistance[0] = uDepthClip.x * gl_Position.w + uDepthClip.y;
}
)";

// Fog is computed per pixel here, since distance does not vary linearly across large ground
// triangles. With uTile 8 a period is 16 m and the sign of edge flips at 4 and 12 m, so tiles are
// 8 m wide and alternate between 1.05 and 0.95 brightness. The pattern starts fading at 3.2 m per
// pixel and is gone at 6.4 m. The uTile test also prevents a division by zero.
const char* const kGroundFragment = STUNTWAY_FOG STUNTWAY_SUN_VISIBILITY R"(
uniform vec3 uGroundShaded;
uniform vec3 uGroundLit;
uniform vec3 uFogColor;
uniform float uTile;
in vec3 vWorld;
out vec4 fragColor;
void main() {
  vec3 color = mix(uGroundShaded, uGroundLit, sunVisibility());
  if (uTile > 0.0) {
    // Checker tiles give a sense of speed; they fade out where a pixel spans a tile.
    vec2 cell = vWorld.xz / (2.0 * uTile);  // one period holds two tiles
    vec2 blur = fwidth(cell);
    vec2 edge = clamp((abs(fract(cell) - 0.5) - 0.25) / max(blur, 1e-4), -1.0, 1.0);
    color *= 1.0 + edge.x * edge.y * 0.05 * clamp(2.0 - 5.0 * max(blur.x, blur.y), 0.0, 1.0);
  }
  fragColor = vec4(mix(color, uFogColor, fogAt(vWorld)), 1.0);
}
)";

// Depth is exactly 1.0, the far plane, so against a buffer cleared to 1 a strict less-than test
// would reject the sky. The direction stays unnormalised because only then does it interpolate
// correctly.
const char* const kSkyVertex = R"(
uniform vec3 uRight;  // camera axes scaled by the half-extent of the view at distance 1
uniform vec3 uUp;
uniform vec3 uForward;
layout(location = 0) in vec2 aCorner;  // in normalised device coordinates
out vec3 vDirection;
void main() {
  vDirection = uForward + uRight * aCorner.x + uUp * aCorner.y;
  gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// The halo is s to the 40th power (32 + 8) at a fifth of the sun colour. The disc is full within
// about 2.1 degrees of the sun and ends near 3.1, which relies on uToLight having unit length.
// Directions below the horizon keep the horizon colour.
const char* const kSkyFragment = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uToLight;
uniform vec3 uSunColor;
in vec3 vDirection;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 color = mix(uSkyHorizon, uSkyTop, sqrt(clamp(d.y, 0.0, 1.0)));
#if SUN
  // Sun disc and halo from powers by squaring (pow() is costly on software GL).
  float s = max(dot(d, uToLight), 0.0);
  float s8 = s * s; s8 *= s8; s8 *= s8;
  float s32 = s8 * s8; s32 *= s32;
  color += uSunColor * (s32 * s8 * 0.2 + smoothstep(0.9985, 0.9993, s));
#endif
  fragColor = vec4(color, 1.0);
}
)";

// Fog is taken at the centre, so a sprite is fogged evenly. At glow 1 alpha becomes 0 and the
// blend purely adds; in full fog such a particle vanishes, while one with glow 0 turns
// fog-coloured. The camera axes must be unit length for size to be in metres.
const char* const kParticleVertex = STUNTWAY_FOG R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uFogColor;
out vec2 vCorner;
out vec4 vColor;
void main() {
  float radius = aPositionSize.w * 0.5;
  vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * radius;
  float fog = fogAt(aPositionSize.xyz);
  // Premultiplied alpha: glow lowers the alpha that darkens what is behind, so a glowing
  // particle adds its light instead of covering; fog fades glowing ones away.
  vec3 rgb = mix(aColor.rgb, uFogColor, fog) * aColor.a * (1.0 - fog * aGlow);
  vColor = vec4(rgb, aColor.a * (1.0 - aGlow));
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Falloff is 1 at the centre, 0.56 at half the radius, and reaches 0 smoothly at the rim. Without
// the min, the quad's corners (r2 = 2) would be at full strength again.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r2 = min(dot(vCorner, vCorner), 1.0);
  fragColor = vColor * ((1.0 - r2) * (1.0 - r2));
}
)";

// Places the area on the near plane, so with depth writes on, whatever is drawn later with a
// less-than test is rejected there. It therefore has to come before the scene.
const char* const kHiddenVertex = R"(
layout(location = 0) in vec2 aCorner;
void main() { gl_Position = vec4(aCorner, -1.0, 1.0); }
)";

// No colour is output, so colour writes must be off or the pixels become undefined.
const char* const kHiddenFragment = R"(
void main() {}
)";

}  // namespace engine::gl::shaders3d

#undef STUNTWAY_FOG
#undef STUNTWAY_SUN_VISIBILITY
