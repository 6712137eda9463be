/*
 * Both lit bodies lack a version line, so whoever builds a program puts the version and the
 * defines in front of each. The two halves of one program need the same SHADOWS and INSTANCED
 * values, because these decide which varyings pass between them. The sky, contact and line sources
 * carry their own version line and compile as they stand. The numbers in Pattern are the ones the
 * lit fragment body compares PATTERN with, so a change to one has to be made in the other. The sky
 * triangle lies at depth 1, so over a depth buffer cleared to 1 it needs a depth test that passes
 * equal values.
 */
#pragma once
// The 3D renderer's shader sources: the lit pass (compiled once per surface pattern, shadow
// kind, occlusion and gloss it is used with, by defining PATTERN, SHADOWS (0 none, 1 one tap,
// 2 filtered), AMBIENT_OCCLUSION and GLOSSY after the version line, so the software renderers
// only ever run the code a surface needs; INSTANCED 1 takes each piece's pose, size, colour,
// glow and gloss from per-instance attributes, so a batch of pieces is one draw, and INSTANCED 2
// reads a merged mesh of still pieces, already in the world, with those on every vertex) (sun with its shadow map, sky and ground
// light, the ground-contact ambient occlusion, fog, glow, and the painted-on detail of roads,
// pavements, building windows and the garage floor), the sky gradient, the contact shadows
// under cars, and the route ribbons.

namespace cc::scene_shaders {

// Surface patterns the lit pass draws on top of a material's colour.
enum Pattern : int { kPlain = 0, kRoad = 1, kCrossing = 2, kPavement = 3, kBuilding = 4, kTiles = 5 };

// A mat4 attribute takes four slots and a mat3 three, so iModel fills 4 to 7, iNormal 8 to 10, and
// iSize starts at 11; the vertex array setup has to follow the same numbers. In a merged mesh
// aPosition is already in the world, so the piece's own position and normal come in as aLocal and
// aLocalNormal, which the fragment body needs to lay out its patterns. The piece values are flat
// because they belong to the whole piece and must not be blended. uUvStrip scales and then shifts
// u: with (0.25, 0.5), a u of 0.4 becomes 0.6.
inline constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#if INSTANCED == 2
// A merged mesh of still pieces: positions and normals already in the world; each vertex says
// where it lies in its piece and what the piece is.
layout(location = 4) in vec3 aLocal;
layout(location = 5) in vec3 aLocalNormal;
layout(location = 6) in vec4 iSize;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
#elif INSTANCED
// One piece of a batch: its pose, how its normals turn, its size and whether it takes shadows,
// its colour, and its glow with its gloss.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iSize;
layout(location = 12) in vec4 iColor;
layout(location = 13) in vec4 iEmission;
#define MODEL iModel
#define NORMAL iNormal
#else
uniform mat4 uModel;
uniform mat3 uNormal;
#define MODEL uModel
#define NORMAL uNormal
#endif
#if INSTANCED
flat out vec4 vPieceColor;
flat out vec4 vPieceSize;
flat out vec4 vPieceEmission;
#endif
uniform mat4 uViewProjection;
uniform mat4 uWorldToShadow;
uniform vec2 uUvStrip;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec2 vUv;
out vec4 vColor;
#if SHADOWS
out vec4 vShadow;
#endif
void main() {
#if INSTANCED == 2
  vec4 world = vec4(aPosition, 1.0);
  vLocal = aLocal;
  vLocalNormal = aLocalNormal;
  vNormal = aNormal;
#else
  vec4 world = MODEL * vec4(aPosition, 1.0);
  vLocal = aPosition;
  vLocalNormal = aNormal;
  vNormal = NORMAL * aNormal;
#endif
  vWorld = world.xyz;
  vUv = vec2(aUv.x * uUvStrip.x + uUvStrip.y, aUv.y);
  vColor = aColor;
#if SHADOWS
  vShadow = uWorldToShadow * world;
#endif
#if INSTANCED
  vPieceColor = iColor;
  vPieceSize = iSize;
  vPieceEmission = iEmission;
#endif
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec2 vUv;
in vec4 vColor;
#if SHADOWS
in vec4 vShadow;
#endif
#if INSTANCED
flat in vec4 vPieceColor;
flat in vec4 vPieceSize;
flat in vec4 vPieceEmission;
vec4 uColor;
vec3 uSize;
vec3 uEmission;
float uGloss;
int uReceiveShadows;
#else
uniform vec4 uColor;
uniform vec3 uSize;          // the object's size in metres, for patterns laid out in metres
uniform vec3 uEmission;
uniform float uGloss;
uniform int uReceiveShadows;
#endif
uniform sampler2D uTexture;
uniform int uTextured;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start and end, metres from the eye
uniform vec3 uEye;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
// 1 within `halfWidth` of 0, with an edge one pixel soft so thin lines do not flicker.
float Band(float d, float halfWidth) {
  float w = fwidth(d) * 0.75 + 1e-4;
  return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(d));
}
float Grid(float v, float pitch, float halfWidth) { return Band(abs(fract(v / pitch + 0.5) - 0.5) * pitch, halfWidth); }

vec3 Road(vec3 base, vec3 m) {
  float paint = 0.0;
#if PATTERN == 1
  {
    bool alongZ = uSize.z > uSize.x;
    float across = alongZ ? m.x : m.z;
    float along = alongZ ? m.z : m.x;
    float halfSize = (alongZ ? uSize.x : uSize.z) * 0.5;
    float edges = Band(abs(across) - (halfSize - 0.6), 0.08);
    float centre = Band(across, 0.08) * step(fract(along / 6.0), 0.5);
    paint = max(edges, centre);
  }
#else
  {
    float halfSize = min(uSize.x, uSize.z) * 0.5;
    float ax = abs(m.x), az = abs(m.z);
    float mouthX = step(halfSize - 3.0, ax) * step(ax, halfSize - 0.7) * step(az, halfSize - 1.2) * step(fract(m.z / 1.2), 0.5);
    float mouthZ = step(halfSize - 3.0, az) * step(az, halfSize - 0.7) * step(ax, halfSize - 1.2) * step(fract(m.x / 1.2), 0.5);
    paint = max(mouthX, mouthZ);
  }
#endif
  float grain = (Hash(floor(m.xz * 5.0)) - 0.5) * 0.025;
  return mix(base + grain, vec3(0.9, 0.9, 0.86), paint * 0.9);
}

vec3 Pavement(vec3 base, vec3 m) {
  float edge = min(uSize.x * 0.5 - abs(m.x), uSize.z * 0.5 - abs(m.z));
  if (edge < 0.45) return vec3(0.68, 0.68, 0.66);  // the kerb
  float grout = max(Grid(m.x, 1.5, 0.03), Grid(m.z, 1.5, 0.03));
  return base * (1.0 - 0.16 * grout);
}

vec3 Tiles(vec3 base, vec3 m) {
  float grout = max(Grid(m.x, 1.0, 0.015), Grid(m.z, 1.0, 0.015));
  return base * (1.0 - 0.22 * grout);
}

// Windows in rows of floors on the walls; some lit. `glass` tells the caller how shiny.
vec3 Building(vec3 base, vec3 m, vec3 ln, out float glass) {
  glass = 0.0;
  if (abs(ln.y) > 0.5) return base * 0.78;  // the roof
  bool facingX = abs(ln.x) > 0.5;
  float h = facingX ? m.z : m.x;
  float faceHalf = facingX ? uSize.z * 0.5 : uSize.x * 0.5;
  float y = m.y + uSize.y * 0.5;
  float column = fract((h + faceHalf) / 3.0);
  float storey = (y - 0.6) / 3.2;
  bool inside = y > 2.6 && y < uSize.y - 1.2 && abs(h) < faceHalf - 0.8;
  float window = inside ? step(0.2, column) * step(column, 0.8) * step(0.3, fract(storey)) * step(fract(storey), 0.85) : 0.0;
  if (window < 0.5) return base * (1.0 - 0.12 * Band(fract(storey) - 0.1, 0.04));  // a ledge under each row
  glass = 1.0;
  float lit = step(0.82, Hash(vec2(floor((h + faceHalf) / 3.0) + ln.x * 7.0, floor(storey) + ln.z * 13.0)));
  return mix(vec3(0.1, 0.14, 0.2), vec3(0.95, 0.85, 0.55), lit * 0.7);
}

float SunShadow(float facing) {
#if SHADOWS == 0
  return 1.0;
#else
  if (uReceiveShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  p.z -= 0.0004 + 0.0016 * (1.0 - facing);
#if SHADOWS == 1
  return texture(uShadowMap, p);
#else
  // Four filtered taps around the point: each already blends four texels, so the edge is soft.
  vec2 d = vec2(uShadowTexel * 0.9);
  return 0.25 * (texture(uShadowMap, p + vec3(-d.x, -d.y, 0.0)) + texture(uShadowMap, p + vec3(d.x, -d.y, 0.0)) +
                 texture(uShadowMap, p + vec3(-d.x, d.y, 0.0)) + texture(uShadowMap, p + vec3(d.x, d.y, 0.0)));
#endif
#endif
}

// Cheap occlusion of the sky's light: walls and car sides darken towards the ground they stand
// on, and faces looking down see mostly the dark underneath.
float AmbientOcclusion(vec3 n) {
#if AMBIENT_OCCLUSION
  float nearGround = mix(0.5, 1.0, smoothstep(0.0, 1.6, vWorld.y));
  float occlusion = mix(1.0, nearGround, 1.0 - abs(n.y));
  return occlusion * mix(1.0, 0.55, max(-n.y, 0.0));
#else
  return 1.0;
#endif
}

void main() {
#if INSTANCED
  uColor = vPieceColor;
  uSize = vPieceSize.xyz;
  uReceiveShadows = vPieceSize.w > 0.5 ? 1 : 0;
  uEmission = vPieceEmission.rgb;
  uGloss = vPieceEmission.a;
#endif
  vec3 n = normalize(vNormal);
  vec3 surface = mix(vColor.rgb, uColor.rgb, vColor.a);
  if (uTextured != 0) surface *= texture(uTexture, vUv).rgb;
  float gloss = uGloss;
  vec3 m = vLocal * uSize;
  bool top = vLocalNormal.y > 0.5;
#if PATTERN == 1 || PATTERN == 2
  if (top) surface = Road(surface, m);
#elif PATTERN == 3
  if (top) surface = Pavement(surface, m);
#elif PATTERN == 5
  if (top) surface = Tiles(surface, m);
#elif PATTERN == 4
  float glass;
  surface = Building(surface, m, vLocalNormal, glass);
  gloss = max(gloss, glass * 0.8);
#endif

  float facing = max(dot(n, -uLightDirection), 0.0);
  float shadow = facing > 0.0 ? SunShadow(facing) : 1.0;
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5) * AmbientOcclusion(n);
  vec3 lit = surface * (ambient + uLightColor * facing * 0.72 * shadow);
#if GLOSSY
  vec3 toEye = normalize(uEye - vWorld);
  vec3 halfway = normalize(toEye - uLightDirection);
  lit += uLightColor * pow(max(dot(n, halfway), 0.0), 8.0 + gloss * 120.0) * gloss * 0.5 * shadow;
  // The sky and the ground mirrored in the surface: a matte one shows them blurred into one dull
  // tone, a glossy one a sharp horizon line and a bright sky, strongest at grazing angles.
  vec3 mirrored = reflect(-toEye, n);
  float edge = mix(0.7, 0.03, gloss);
  vec3 world = mix(uGroundLight * 0.6, uSkyLight * 1.5 + uLightColor * 0.15, smoothstep(-edge, edge, mirrored.y));
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
  lit = mix(lit, world, clamp(gloss * gloss * (0.25 + 0.6 * fresnel), 0.0, 0.85));
#endif
  lit += uEmission;
  float fog = smoothstep(uFog.x, uFog.y, length(vWorld - uEye));
  fragColor = vec4(mix(lit, uFogColor, fog * 0.9), uColor.a);
}
)";

// A triangle over the whole screen behind everything, coloured by the height of the view ray through each pixel.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);  // at the far plane: drawn last, only where nothing stands
}
)";

// Rebuilds the view ray from the pixel's position and the camera's axes, so the sky turns with the
// camera without any geometry. With uTan at 0 each pixel gets the same ray, uForward, and the
// whole background has one colour. Above the horizon the power 0.55 brings the zenith colour in
// early: a ray height of 0.25 already mixes in about 47 percent of it. Below, the ground colour is
// complete at a height of -1/6. uSunDirection is the way the light travels, so it is negated to
// find the sun; the power 400 draws its small disc and the power 12 the wide glow.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;  // halfSize the view's width and height at one metre ahead; 0 when orthographic
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
  float h = ray.y;
  vec3 sky = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.55)) : mix(uHorizon, uGround, min(-h * 6.0, 1.0));
  float sun = max(dot(ray, -uSunDirection), 0.0);
  sky += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
  fragColor = vec4(sky, 1.0);
}
)";

// A soft dark patch on the ground under a car, where there is no shadow map.
inline constexpr const char* kContactVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;  // each patch's place and size, one instance each
uniform mat4 uViewProjection;
out vec2 vAt;
void main() {
  vAt = aPosition.xz * 0.2;  // the 10 x 10 plane, to [-1, 1]
  gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// The larger of the square distance and 0.72 times the round distance drives the fade, so the
// patch is nearly square with slightly trimmed corners. It is at full strength up to 0.6 and gone
// at 1, the edge of the plane, so the plane's border never shows. Halfway, at vAt (0.8, 0), the
// fade is 0.5, so a uStrength of 0.4 gives alpha 0.2. The colour is black and the darkness lies in
// the alpha alone, so this needs alpha blending on; without it the whole plane would come out
// black.
inline constexpr const char* kContactFragment = R"(#version 330 core
in vec2 vAt;
uniform float uStrength;
out vec4 fragColor;
void main() {
  float edge = max(abs(vAt.x), abs(vAt.y));
  float rounded = length(vAt * vec2(0.8, 0.8));
  float fade = 1.0 - smoothstep(0.6, 1.0, max(edge, rounded * 0.9));
  fragColor = vec4(0.0, 0.0, 0.0, fade * uStrength);
}
)";

// Positions go straight through the view-projection with no model matrix, so the ribbon's vertices
// have to be in world space already. Colour sits at location 1 here, where the lit pass has its
// normal, so a vertex array laid out for lit meshes would feed normals in as colours.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes the colour blended between the vertices, untouched by light, shadow or fog, so a ribbon
// looks the same at any distance and hour. Its alpha has an effect only while blending is on.
inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace cc::scene_shaders
