#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/render/rendering.h"
#include "platform/render/texture_library.h"
#include "platform/desktop/scene_view.h"
#include "platform/desktop/sprite_pass.h"

namespace cc {
namespace {

constexpr Color kSky{0.53f, 0.72f, 0.92f, 1};
constexpr Color kUntinted{0.75f, 0.75f, 0.75f, 1};

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormal;
uniform vec2 uUvStrip;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = vec2(aUv.x * uUvStrip.x + uUvStrip.y, aUv.y);
  vNormal = uNormal * aNormal;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uEye;
uniform float uFar;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 surface = uTextured != 0 ? uColor.rgb * texture(uTexture, vUv).rgb : uColor.rgb;
  vec3 lit = surface * (vec3(0.38) + uLightColor * diffuse * 0.7);
  float haze = clamp(length(vWorld - uEye) / uFar, 0.0, 1.0);
  fragColor = vec4(mix(lit, uSky, haze * haze), uColor.a);
}
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("shader does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
  if (vs == 0) return 0;
  const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("shader does not link: ") + log;
  glDeleteProgram(program);
  return 0;
}

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct ColoredVertex {
  float position[3];
  float color[4];
};

// A unit box centred on the origin, one normal per face.
std::vector<Vertex> BoxVertices() {
  std::vector<Vertex> vertices;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 n : normals) {
    // Two axes spanning the face.
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    const Vector3 v = Vector3::Cross(n, u);
    const Vector3 centre = n * 0.5f;
    const Vector3 corners[4] = {centre - u * 0.5f - v * 0.5f, centre + u * 0.5f - v * 0.5f, centre + u * 0.5f + v * 0.5f,
                                centre - u * 0.5f + v * 0.5f};
    for (const int i : {0, 1, 2, 0, 2, 3})
      vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {n.x, n.y, n.z}, {0, 0}});
  }
  return vertices;
}

// A sphere of diameter 1.
std::vector<Vertex> SphereVertices() {
  constexpr int kRings = 12;
  constexpr int kSegments = 20;
  auto point = [](int ring, int segment) {
    const float theta = kPi * static_cast<float>(ring) / kRings;
    const float phi = 2 * kPi * static_cast<float>(segment) / kSegments;
    return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
  };
  std::vector<Vertex> vertices;
  for (int ring = 0; ring < kRings; ++ring)
    for (int segment = 0; segment < kSegments; ++segment) {
      const Vector3 quad[4] = {point(ring, segment), point(ring + 1, segment), point(ring + 1, segment + 1),
                               point(ring, segment + 1)};
      for (const int i : {0, 1, 2, 0, 2, 3}) {
        const Vector3 n = quad[i];
        vertices.push_back({{n.x * 0.5f, n.y * 0.5f, n.z * 0.5f}, {n.x, n.y, n.z}, {0, 0}});
      }
    }
  return vertices;
}

// A flat square in the XZ plane facing up, `size` across (the ground plane is 10 x 10).
std::vector<Vertex> PlaneVertices(float size) {
  const float h = size * 0.5f;
  const Vector3 corners[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  std::vector<Vertex> vertices;
  for (const int i : {0, 1, 2, 0, 2, 3}) vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {0, 1, 0}, {0, 0}});
  return vertices;
}

// A 1 x 1 square in the XY plane, facing -Z (towards a camera looking along +Z).
std::vector<Vertex> QuadVertices() {
  const Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  std::vector<Vertex> vertices;
  for (const int i : {0, 1, 2, 0, 2, 3}) vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {0, 0, -1}, {0, 0}});
  return vertices;
}

// A billboard slat: an upright prism of three faces one unit wide and high, around the Y axis.
// Face k looks along (0, 0, -1) turned by -120 k degrees, so a slat turned by 120 degrees shows
// its next face where the previous one was. Each face is its own shape, drawn with its own
// material slot; the caps come last.
std::vector<Vertex> PrismFaceVertices(int face) {
  const float inradius = 0.5f / std::sqrt(3.0f);
  const float angle = -120.0f * static_cast<float>(face) * kDeg2Rad;
  const Vector3 n{-std::sin(angle), 0, -std::cos(angle)};
  const Vector3 t = Vector3::Cross(n, Vector3::Up()).Normalized();
  const Vector3 centre = n * inradius;
  const Vector3 corners[4] = {centre - t * 0.5f + Vector3{0, -0.5f, 0}, centre + t * 0.5f + Vector3{0, -0.5f, 0},
                              centre + t * 0.5f + Vector3{0, 0.5f, 0}, centre - t * 0.5f + Vector3{0, 0.5f, 0}};
  const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // pictures are stored top row first
  std::vector<Vertex> vertices;
  for (const int i : {0, 1, 2, 0, 2, 3})
    vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {n.x, n.y, n.z}, {uvs[i][0], uvs[i][1]}});
  return vertices;
}

std::vector<Vertex> PrismCapVertices() {
  const float circumradius = 1.0f / std::sqrt(3.0f);
  Vector3 corner[3];
  for (int k = 0; k < 3; ++k) {
    const float angle = (60.0f - 120.0f * static_cast<float>(k)) * kDeg2Rad;
    corner[k] = {-std::sin(angle) * circumradius, 0, -std::cos(angle) * circumradius};
  }
  std::vector<Vertex> vertices;
  for (const float y : {0.5f, -0.5f})
    for (int k = 0; k < 3; ++k)
      vertices.push_back({{corner[k].x, y, corner[k].z}, {0, y > 0 ? 1.0f : -1.0f, 0}, {0, 0}});
  return vertices;
}

struct Shape {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLsizei count = 0;
};

Shape Upload(const std::vector<Vertex>& vertices) {
  Shape shape;
  shape.count = static_cast<GLsizei>(vertices.size());
  glGenVertexArrays(1, &shape.vao);
  glGenBuffers(1, &shape.vbo);
  glBindVertexArray(shape.vao);
  glBindBuffer(GL_ARRAY_BUFFER, shape.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  return shape;
}

void Release(Shape& shape) {
  if (shape.vbo != 0) glDeleteBuffers(1, &shape.vbo);
  if (shape.vao != 0) glDeleteVertexArrays(1, &shape.vao);
  shape = {};
}

// The colour a renderer's material slot draws with: "_BaseColor" or "_Color", overrides included.
Color SlotColor(const Renderer& renderer, int slot) {
  if (slot < 0 || slot >= renderer.materialCount()) return kUntinted;
  const MaterialPtr& material = renderer.sharedMaterials()[static_cast<std::size_t>(slot)];
  if (material == nullptr) return kUntinted;
  const std::string_view property = material->HasProperty("_BaseColor") ? "_BaseColor" : "_Color";
  if (!material->HasProperty(property) && !renderer.HasPropertyBlock()) return kUntinted;
  Color color = renderer.EffectiveColor(slot, property);
  if (color == Color::Clear()) color = kUntinted;
  // A glowing part (a lit lamp) adds its glow on top of its own colour.
  if (material->IsKeywordEnabled("_EMISSION")) {
    const Color glow = renderer.EffectiveColor(slot, "_EmissionColor");
    color = {std::min(color.r + glow.r, 1.5f), std::min(color.g + glow.g, 1.5f), std::min(color.b + glow.b, 1.5f), color.a};
  }
  return color;
}

Color SurfaceColor(const Renderer& renderer) { return SlotColor(renderer, 0); }

// The picture a renderer's material slot shows, when the game made one of that name.
const TextureImage* SlotTexture(const Renderer& renderer, int slot) {
  if (slot < 0 || slot >= renderer.materialCount()) return nullptr;
  const MaterialPtr& material = renderer.sharedMaterials()[static_cast<std::size_t>(slot)];
  if (material == nullptr) return nullptr;
  const std::string name = material->mainTexture();
  return name.empty() ? nullptr : TextureLibrary::Find(name);
}

// The scene's sun: the first directional light, else the first light of any kind.
const Light* SceneLight() {
  const Light* any = nullptr;
  for (const Light* light : FindObjectsOfType<Light>()) {
    if (!light->isActiveAndEnabled()) continue;
    if (light->type == LightType::Directional) return light;
    if (any == nullptr) any = light;
  }
  return any;
}

const Camera* ViewingCamera() {
  if (const Camera* main = Camera::main()) return main;
  const auto all = Camera::allCameras();
  return all.empty() ? nullptr : all.front();
}

void AppendRibbon(const LineRenderer& line, Vector3 eye, std::vector<ColoredVertex>& out) {
  std::vector<Vector3> points;
  points.reserve(line.positions().size() + 1);
  for (const Vector3 p : line.positions()) points.push_back(line.useWorldSpace ? p : line.transform().TransformPoint(p));
  if (line.loop && points.size() > 2) points.push_back(points.front());
  if (points.size() < 2) return;
  const Color tint = SurfaceColor(line) == kUntinted ? Color::White() : SurfaceColor(line);
  const float last = static_cast<float>(points.size() - 1);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector3 a = points[i];
    const Vector3 b = points[i + 1];
    const Vector3 along = b - a;
    Vector3 side = Vector3::Cross(along, eye - a);
    if (side.SqrMagnitude() < 1e-12f) continue;
    side = side.Normalized();
    const float ta = static_cast<float>(i) / last;
    const float tb = static_cast<float>(i + 1) / last;
    const float wa = Lerp(line.startWidth, line.endWidth, ta) * 0.5f;
    const float wb = Lerp(line.startWidth, line.endWidth, tb) * 0.5f;
    const Color ca = Color::Lerp(line.startColor, line.endColor, ta);
    const Color cb = Color::Lerp(line.startColor, line.endColor, tb);
    auto vertex = [&](Vector3 p, Color c) {
      out.push_back({{p.x, p.y, p.z}, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}});
    };
    const Vector3 quad[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
    const Color colors[4] = {ca, ca, cb, cb};
    for (const int k : {0, 1, 2, 0, 2, 3}) vertex(quad[k], colors[k]);
  }
}

}  // namespace

struct SceneRenderer::Gpu {
  GLuint lit = 0;
  GLuint lines = 0;
  Shape box, sphere, plane, quad;
  Shape prismFaces[3], prismCaps;
  struct Uploaded {
    GLuint texture = 0;
    std::uint64_t version = 0;
  };
  std::map<const TextureImage*, Uploaded> textures;
  GLuint lineVao = 0;
  GLuint lineVbo = 0;
  std::vector<ColoredVertex> lineVertices;
  std::unique_ptr<SpritePass> sprites;  // none when its shaders do not build: the scene draws without

  ~Gpu() {
    for (Shape* shape : {&box, &sphere, &plane, &quad, &prismFaces[0], &prismFaces[1], &prismFaces[2], &prismCaps})
      Release(*shape);
    for (auto& [image, uploaded] : textures) glDeleteTextures(1, &uploaded.texture);
    if (lineVbo != 0) glDeleteBuffers(1, &lineVbo);
    if (lineVao != 0) glDeleteVertexArrays(1, &lineVao);
    if (lit != 0) glDeleteProgram(lit);
    if (lines != 0) glDeleteProgram(lines);
  }

  const Shape& ShapeFor(std::string_view mesh) const {
    if (mesh == "Sphere") return sphere;
    if (mesh == "Plane") return plane;
    if (mesh == "Quad") return quad;
    return box;
  }

  // The picture as a GL texture, uploaded again when the game replaced it.
  GLuint TextureFor(const TextureImage& image) {
    Uploaded& uploaded = textures[&image];
    if (uploaded.texture != 0 && uploaded.version == image.version) return uploaded.texture;
    if (uploaded.texture == 0) glGenTextures(1, &uploaded.texture);
    glBindTexture(GL_TEXTURE_2D, uploaded.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploaded.version = image.version;
    return uploaded.texture;
  }
};

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  gpu->lit = LinkProgram(kLitVertex, kLitFragment, error);
  if (gpu->lit == 0) return nullptr;
  gpu->lines = LinkProgram(kLineVertex, kLineFragment, error);
  if (gpu->lines == 0) return nullptr;
  gpu->box = Upload(BoxVertices());
  gpu->sphere = Upload(SphereVertices());
  gpu->plane = Upload(PlaneVertices(10));
  gpu->quad = Upload(QuadVertices());
  for (int face = 0; face < 3; ++face) gpu->prismFaces[face] = Upload(PrismFaceVertices(face));
  gpu->prismCaps = Upload(PrismCapVertices());
  std::string spriteError;
  gpu->sprites = SpritePass::Create(spriteError);
  if (!gpu->sprites) Log::Warning("Flat pictures are not drawn: " + spriteError);

  glGenVertexArrays(1, &gpu->lineVao);
  glGenBuffers(1, &gpu->lineVbo);
  glBindVertexArray(gpu->lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->lineVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(offsetof(ColoredVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(offsetof(ColoredVertex, color)));
  glBindVertexArray(0);
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(gpu)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<Gpu> gpu) : gpu_(std::move(gpu)) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(int width, int height, std::vector<SceneLabel>& labels) {
  labels.clear();
  glViewport(0, 0, width, height);
  glClearColor(kSky.r, kSky.g, kSky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = ViewingCamera();
  if (camera == nullptr || width <= 0 || height <= 0) return;
  const SceneView view = SceneView::FromCamera(*camera, static_cast<float>(width) / static_cast<float>(height));

  Vector3 lightDirection = Vector3{0.3f, -1.0f, 0.45f}.Normalized();
  Color lightColor = Color::White();
  if (const Light* light = SceneLight()) {
    if (light->type == LightType::Directional) lightDirection = light->transform().forward().Normalized();
    lightColor = light->color;
    const float intensity = std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 1.0f;
    lightColor = {lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity, 1};
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // the view's Z flip turns the windings around; shapes are closed anyway
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glUseProgram(gpu_->lit);
  glUniformMatrix4fv(glGetUniformLocation(gpu_->lit, "uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniform3f(glGetUniformLocation(gpu_->lit, "uLightDirection"), lightDirection.x, lightDirection.y, lightDirection.z);
  glUniform3f(glGetUniformLocation(gpu_->lit, "uLightColor"), lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(glGetUniformLocation(gpu_->lit, "uSky"), kSky.r, kSky.g, kSky.b);
  glUniform3f(glGetUniformLocation(gpu_->lit, "uEye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform1f(glGetUniformLocation(gpu_->lit, "uFar"), std::max(camera->farClipPlane, 1.0f));
  const GLint modelAt = glGetUniformLocation(gpu_->lit, "uModel");
  const GLint normalAt = glGetUniformLocation(gpu_->lit, "uNormal");
  const GLint colorAt = glGetUniformLocation(gpu_->lit, "uColor");
  const GLint texturedAt = glGetUniformLocation(gpu_->lit, "uTextured");
  const GLint stripAt = glGetUniformLocation(gpu_->lit, "uUvStrip");
  glUniform2f(stripAt, 1, 0);
  glUniform1i(glGetUniformLocation(gpu_->lit, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  auto drawShape = [&](const Shape& shape, Color color, const TextureImage* picture) {
    glUniform4f(colorAt, color.r, color.g, color.b, color.a);
    glUniform1i(texturedAt, picture != nullptr ? 1 : 0);
    if (picture != nullptr) glBindTexture(GL_TEXTURE_2D, gpu_->TextureFor(*picture));
    glBindVertexArray(shape.vao);
    glDrawArrays(GL_TRIANGLES, 0, shape.count);
  };
  for (const MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const Matrix4 model = ModelMatrix(renderer->transform());
    const auto normal = NormalMatrix(renderer->transform());
    glUniformMatrix4fv(modelAt, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(normalAt, 1, GL_FALSE, normal.data());
    if (renderer->mesh == "Prism") {
      // Slats of one board share their pictures; each shows its own vertical strip of them.
      MaterialPropertyBlock block;
      renderer->GetPropertyBlock(block);
      const float strips = std::max(block.GetFloat("_MainTexStripCount"), 1.0f);
      glUniform2f(stripAt, 1.0f / strips, block.GetFloat("_MainTexStrip") / strips);
      for (int face = 0; face < 3; ++face)
        drawShape(gpu_->prismFaces[face], SlotColor(*renderer, face), SlotTexture(*renderer, face));
      drawShape(gpu_->prismCaps, kUntinted, nullptr);
      glUniform2f(stripAt, 1, 0);
      continue;
    }
    drawShape(gpu_->ShapeFor(renderer->mesh), SurfaceColor(*renderer), SlotTexture(*renderer, 0));
  }
  glBindTexture(GL_TEXTURE_2D, 0);

  if (gpu_->sprites) gpu_->sprites->Draw(view);

  auto& ribbons = gpu_->lineVertices;
  ribbons.clear();
  for (const LineRenderer* line : FindObjectsOfType<LineRenderer>())
    if (line->isActiveAndEnabled()) AppendRibbon(*line, view.eye, ribbons);
  if (!ribbons.empty()) {
    glUseProgram(gpu_->lines);
    glUniformMatrix4fv(glGetUniformLocation(gpu_->lines, "uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    glBindVertexArray(gpu_->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbons.size() * sizeof(ColoredVertex)), ribbons.data(), GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);  // the route shows through the road it lies on
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbons.size()));
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);

  for (const TextMesh* text : FindObjectsOfType<TextMesh>()) {
    if (!text->isActiveAndEnabled() || text->text.empty()) continue;
    const auto at = view.ToWindow(text->transform().position(), static_cast<float>(width), static_cast<float>(height));
    if (!at) continue;
    const float size = text->fontSize > 0 ? static_cast<float>(text->fontSize) : 18.0f;
    labels.push_back({text->text, *at, text->color, size, text->anchor});
  }
}

}  // namespace cc
