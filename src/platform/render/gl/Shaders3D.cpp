#include "platform/render/gl/Shaders3D.h"

// Shared by every lit surface: sunlight with soft shadows, sky-tinted ambient, distance fog.
#define STUNTWAY_LIGHTING                                                                   \
  "uniform vec3 uToLight;\n"                                                                \
  "uniform vec3 uLightColor;\n"                                                             \
  "uniform vec3 uAmbient;\n"                                                                \
  "uniform vec3 uFogColor;\n"                                                               \
  "uniform vec2 uFog;\n"                                                                    \
  "uniform vec3 uCameraPosition;\n"                                                         \
  "uniform sampler2DShadow uShadowMap;\n"                                                   \
  "uniform float uShadowTexel;\n"                                                           \
  "uniform vec4 uShadowArea;\n" /* xz centre, radius, on (0/1) */                           \
  "float sunVisibility(vec3 world, vec4 shadowCoord) {\n"                                   \
  "  if (uShadowArea.w < 0.5) return 1.0;\n"                                                \
  "  vec3 s = shadowCoord.xyz;\n"                                                           \
  "  if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;\n"      \
  "  float t = uShadowTexel;\n"                                                             \
  "  float lit = texture(uShadowMap, s + vec3(-t, -t, 0.0))\n"                              \
  "            + texture(uShadowMap, s + vec3( t, -t, 0.0))\n"                              \
  "            + texture(uShadowMap, s + vec3(-t,  t, 0.0))\n"                              \
  "            + texture(uShadowMap, s + vec3( t,  t, 0.0));\n"                             \
  "  float edge = smoothstep(0.75, 1.0, distance(world.xz, uShadowArea.xy) / uShadowArea.z);\n" \
  "  return mix(lit * 0.25, 1.0, edge);\n"                                                  \
  "}\n"                                                                                     \
  "vec3 shade(vec3 albedo, vec3 n, vec3 world, vec4 shadowCoord) {\n"                       \
  "  float sun = max(dot(n, uToLight), 0.0);\n"                                             \
  "  if (sun > 0.0) sun *= sunVisibility(world, shadowCoord);\n"                            \
  "  vec3 ambient = uAmbient * (0.82 + 0.18 * n.y);\n"                                      \
  "  vec3 color = albedo * (ambient + uLightColor * sun);\n"                                \
  "  float fog = clamp((distance(world, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n" \
  "  return mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));\n"                        \
  "}\n"

namespace engine::gl::shaders3d {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // look up shadows a little off the surface: no acne
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadowCoord;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor;
  vShadowCoord = uShadowMatrix * (world + vec4(normalize(vNormal) * uShadowNormalOffset, 0.0));
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = "#version 330 core\n" STUNTWAY_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadowCoord;
out vec4 fragColor;
void main() {
  vec3 color = shade(vColor.rgb, normalize(vNormal), vWorld, vShadowCoord);
  fragColor = vec4(color * vColor.a, vColor.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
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

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kGroundVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec4 uGround;  // centre x, height, centre z, half size
out vec3 vWorld;
out vec4 vShadowCoord;
void main() {
  vec4 world = vec4(uGround.x + aCorner.x * uGround.w, uGround.y, uGround.z + aCorner.y * uGround.w, 1.0);
  vWorld = world.xyz;
  vShadowCoord = uShadowMatrix * (world + vec4(0.0, uShadowNormalOffset, 0.0, 0.0));
  gl_Position = uViewProjection * world;
}
)";

const char* const kGroundFragment = "#version 330 core\n" STUNTWAY_LIGHTING R"(
uniform vec3 uGroundColor;
uniform float uTile;
in vec3 vWorld;
in vec4 vShadowCoord;
out vec4 fragColor;
void main() {
  vec3 albedo = uGroundColor;
  if (uTile > 0.0) {
    // Checker tiles give a sense of speed; fade them out where a pixel spans a tile.
    vec2 cell = vWorld.xz / (2.0 * uTile);  // one period holds two tiles
    vec2 blur = fwidth(cell);
    vec2 edge = clamp((abs(fract(cell) - 0.5) - 0.25) / max(blur, 1e-4), -1.0, 1.0);
    float checker = edge.x * edge.y;
    float contrast = 0.05 * (1.0 - smoothstep(0.15, 0.5, max(blur.x, blur.y)));
    albedo *= 1.0 + checker * contrast;
  }
  fragColor = vec4(shade(albedo, vec3(0.0, 1.0, 0.0), vWorld, vShadowCoord), 1.0);
}
)";

const char* const kSkyVertex = R"(#version 330 core
uniform vec3 uRight;    // camera axes scaled by the half-extent of the view at distance 1
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDirection;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDirection = uForward + uRight * ndc.x + uUp * ndc.y;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uToLight;
uniform vec3 uSunColor;  // zero hides the sun
in vec3 vDirection;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  float height = clamp(d.y, 0.0, 1.0);
  vec3 color = mix(uSkyHorizon, uSkyTop, pow(height, 0.55));
  float toSun = max(dot(d, uToLight), 0.0);
  color += uSunColor * (pow(toSun, 900.0) * 1.5 + pow(toSun, 40.0) * 0.18);
  fragColor = vec4(color, 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
void main() {
  float radius = aPositionSize.w * 0.5;
  vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * radius;
  float fog = clamp((distance(aPositionSize.xyz, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  vec3 rgb = mix(aColor.rgb, uFogColor, fog) * aColor.a;
  // Premultiplied alpha: glow lowers the alpha that darkens what is behind, so a glowing
  // particle adds its light instead of covering.
  vColor = vec4(rgb * (1.0 - fog * aGlow), aColor.a * (1.0 - aGlow));
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  if (r2 >= 1.0) discard;
  float falloff = (1.0 - r2) * (1.0 - r2);
  fragColor = vColor * falloff;
}
)";

}  // namespace engine::gl::shaders3d

#undef STUNTWAY_LIGHTING
