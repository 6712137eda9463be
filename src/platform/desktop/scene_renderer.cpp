#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/enabled_registry.h"
#include "platform/core/engine.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/instance_buffer.h"
#include "platform/desktop/merged_mesh.h"
#include "platform/desktop/mesh_shapes.h"
#include "platform/desktop/piece_culling.h"
#include "platform/desktop/render_features.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/desktop/scene_view.h"
#include "platform/desktop/shadow_caster_watch.h"
#include "platform/desktop/shadow_map.h"
#include "platform/desktop/surface_look.h"
#include "platform/desktop/sprite_pass.h"
#include "platform/render/mesh_library.h"
#include "platform/render/static_mesh_batch.h"
#include "platform/render/rendering.h"
#include "platform/render/texture_library.h"
#include "platform/desktop/internal/gl_draw.h"
#include "platform/render/frame_draw_stats.h"

namespace cc {
namespace {

using scene_shaders::Pattern;

// The sky: deep blue overhead, pale at the horizon; the haze of the distance takes the
// horizon's colour, and the ground's light is what the streets throw back.
constexpr Color kZenith{0.27f, 0.5f, 0.86f, 1};
// Shared by the clear colour, the sky and the fog, so distant objects fade into the same colour
// that stands behind them.
constexpr Color kHorizon{0.72f, 0.82f, 0.93f, 1};
constexpr Color kBelowHorizon{0.55f, 0.58f, 0.6f, 1};
constexpr Color kSkyLight{0.46f, 0.5f, 0.58f, 1};
constexpr Color kGroundLight{0.3f, 0.29f, 0.27f, 1};

struct ColoredVertex {
  float position[3];
  float color[4];
};

struct Shape {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint instancedVao = 0;  // the same vertices, with the frame's pieces beside them
  GLuint ebo = 0;    // the corners of each triangle
  GLsizei count = 0;  // triangle corners
  int id = 0;  // in upload order: batches of one shape sort together, the same way every run
  ShapeBounds bounds;
};

Shape Upload(const MeshVertices& vertices, const InstanceBuffer& instances) {
  static int uploaded = 0;
  Shape shape;
  shape.id = ++uploaded;
  const IndexedMesh mesh = Indexed(vertices);
  shape.count = static_cast<GLsizei>(mesh.indices.size());
  shape.bounds = BoundsOf(vertices);
  glGenVertexArrays(1, &shape.vao);
  glGenBuffers(1, &shape.vbo);
  glGenBuffers(1, &shape.ebo);
  glBindVertexArray(shape.vao);
  glBindBuffer(GL_ARRAY_BUFFER, shape.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.corners.size() * sizeof(MeshVertex)), mesh.corners.data(), GL_STATIC_DRAW);
  PointMeshAttributes(shape.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)), mesh.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  shape.instancedVao = instances.MakeVertexArray(shape.vbo);
  glBindVertexArray(shape.instancedVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.ebo);
  glBindVertexArray(0);
  return shape;
}

void Release(Shape& shape) {
  if (shape.vbo != 0) glDeleteBuffers(1, &shape.vbo);
  if (shape.ebo != 0) glDeleteBuffers(1, &shape.ebo);
  if (shape.vao != 0) glDeleteVertexArrays(1, &shape.vao);
  if (shape.instancedVao != 0) glDeleteVertexArrays(1, &shape.instancedVao);
  shape = {};
}

// The scene's sun: the first directional light, else the first light of any kind.
const Light* SceneLight() {
  const Light* any = nullptr;
  for (const Light* light : EnabledRegistry<Light>::Members()) {
    if (!light->isActiveAndEnabled()) continue;
    if (light->type == LightType::Directional) return light;
    if (any == nullptr) any = light;
  }
  return any;
}

// The main camera wins, else the first one listed; with none at all Draw stops after clearing the
// target.
const Camera* ViewingCamera() {
  if (const Camera* main = Camera::main()) return main;
  const auto all = Camera::allCameras();
  return all.empty() ? nullptr : all.front();
}

// Turns a line into flat quads that face the eye, six vertices for each segment, and appends them
// to `out` in world space. Several lines can therefore share one buffer and one draw call.
void AppendRibbon(const LineRenderer& line, Vector3 eye, std::vector<ColoredVertex>& out) {
  std::vector<Vector3> points;
  points.reserve(line.positions().size() + 1);
  for (const Vector3 p : line.positions()) points.push_back(line.useWorldSpace ? p : line.transform().TransformPoint(p));
  // Repeating the first point closes the loop, and the extra place was reserved for it. Two points
  // are left open, since closing them would only draw the same segment back again.
  if (line.loop && points.size() > 2) points.push_back(points.front());
  if (points.size() < 2) return;
  // An untinted line multiplies by white, so its own colours arrive unchanged instead of darkened
  // to three quarters.
  const Color tint = SurfaceColor(line) == kUntinted ? Color::White() : SurfaceColor(line);
  const float last = static_cast<float>(points.size() - 1);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector3 a = points[i];
    const Vector3 b = points[i + 1];
    const Vector3 along = b - a;
    // The cross product is at right angles to both the segment and the ray to the eye, which turns
    // the quad's broad side to the viewer. It is near zero for a segment of no length or one
    // pointing straight at the eye; those are skipped because they give no direction to widen in.
    Vector3 side = Vector3::Cross(along, eye - a);
    if (side.SqrMagnitude() < 1e-12f) continue;
    side = side.Normalized();
    // Width and colour progress by point index, not by length. With 5 points `last` is 4, so
    // segment 1 runs from 0.25 to 0.5; a width going from 2 to 4 then gives half widths of 1.25
    // and 1.5.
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

// One mesh renderer as this frame draws it.
struct DrawItem {
  const MeshRenderer* renderer;
  const Shape* shape;  // none for prisms, drawn face by face
  Matrix4 model;
  std::array<float, 9> normal;
  Vector3 size;
  Pattern pattern;
  bool castsShadow;
  bool contactShadow;
  float gloss;
  float distance;  // from the eye, squared: near things first, so hidden pixels are skipped early
  bool inView;     // may show in the camera's view; one that cannot still casts its shadow
  // How it looks, read only when in view.
  Color color;
  Color emission;
  const TextureImage* texture;
};


// What a still shadow layer was drawn for: the same sun over the same square at the same size.
struct ShadowKey {
  Vector3 sun;
  Vector3 focus;
  float radius = 0;
  int resolution = 0;
  bool operator==(const ShadowKey& other) const {
    return (sun - other.sun).SqrMagnitude() < 1e-10f && focus.x == other.focus.x && focus.y == other.focus.y &&
           focus.z == other.focus.z && radius == other.radius && resolution == other.resolution;
  }
};

// Locations are looked up once per linked program. A variant that does not use a uniform reports
// -1, and GL ignores writes to -1, so the same setting code serves all variants.
struct LitUniforms {
  GLint model, viewProjection, worldToShadow, normal, uvStrip, color, textured, texture, shadowMap, shadowTexel, receiveShadows,
      lightDirection, lightColor, skyLight, groundLight, fogColor, fog, eye, size, emission, gloss;
  explicit LitUniforms(GLuint p = 0)
      : model(glGetUniformLocation(p, "uModel")),
        viewProjection(glGetUniformLocation(p, "uViewProjection")),
        worldToShadow(glGetUniformLocation(p, "uWorldToShadow")),
        normal(glGetUniformLocation(p, "uNormal")),
        uvStrip(glGetUniformLocation(p, "uUvStrip")),
        color(glGetUniformLocation(p, "uColor")),
        textured(glGetUniformLocation(p, "uTextured")),
        texture(glGetUniformLocation(p, "uTexture")),
        shadowMap(glGetUniformLocation(p, "uShadowMap")),
        shadowTexel(glGetUniformLocation(p, "uShadowTexel")),
        receiveShadows(glGetUniformLocation(p, "uReceiveShadows")),
        lightDirection(glGetUniformLocation(p, "uLightDirection")),
        lightColor(glGetUniformLocation(p, "uLightColor")),
        skyLight(glGetUniformLocation(p, "uSkyLight")),
        groundLight(glGetUniformLocation(p, "uGroundLight")),
        fogColor(glGetUniformLocation(p, "uFogColor")),
        fog(glGetUniformLocation(p, "uFog")),
        eye(glGetUniformLocation(p, "uEye")),
        size(glGetUniformLocation(p, "uSize")),
        emission(glGetUniformLocation(p, "uEmission")),
        gloss(glGetUniformLocation(p, "uGloss")) {}
};

// The lit pass compiled for one kind of surface and frame: its program and uniforms.
struct LitVariant {
  GLuint program = 0;
  LitUniforms at;
  std::uint64_t frame = 0;  // the frame whose shared uniforms it holds
};

// Where the lit pass reads a piece's pose and look from.
enum class Feed { Uniforms = 0, Instances = 1, Merged = 2 };

int VariantKey(Pattern pattern, int shadows, bool ambientOcclusion, bool glossy, Feed feed) {
  return static_cast<int>(feed) * 1000 + static_cast<int>(pattern) * 100 + shadows * 10 + (ambientOcclusion ? 2 : 0) +
         (glossy ? 1 : 0);
}

void Columns(const float* from, int count, float* to) { std::copy(from, from + count, to); }

PieceInstance Instance(const DrawItem& item) {
  PieceInstance piece;
  Columns(item.model.m.data(), 16, piece.model);
  Columns(item.normal.data(), 9, piece.normal);
  const bool receives = item.renderer->receiveShadows;
  const float size[4] = {item.size.x, item.size.y, item.size.z, receives ? 1.0f : 0.0f};
  const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
  const float emission[4] = {item.emission.r, item.emission.g, item.emission.b, item.gloss};
  Columns(size, 4, piece.size);
  Columns(color, 4, piece.color);
  Columns(emission, 4, piece.emission);
  return piece;
}

void SetColor3(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }

}  // namespace

struct SceneRenderer::Gpu {
  std::map<int, LitVariant> litVariants;  // by VariantKey, compiled when first needed
  std::uint64_t frame = 0;
  GLuint sky = 0;
  GLuint contact = 0;
  GLuint lines = 0;
  std::map<std::string_view, Shape, std::less<>> shapes;  // the primitives by name; "" is the box
  std::map<std::string, Shape, std::less<>> libraryShapes;  // the mesh library's shapes
  std::uint64_t libraryVersion = 0;  // of the mesh library when its shapes were uploaded
  Shape prismFaces[3], prismCaps;
  std::unique_ptr<ShadowMap> shadowMap;
  ShadowKey shadowKey;           // what the kept still layer was drawn for
  ShadowCasterWatch shadowWatch;  // which casters stood still, and which the still layer holds
  std::vector<const DrawItem*> casters;  // this frame's, reused
  std::vector<const DrawItem*> layer;
  std::vector<const MeshRenderer*> casterRenderers;
  std::unique_ptr<SpritePass> sprites;  // none when its shaders do not build: the scene draws without
  struct Uploaded {
    GLuint texture = 0;
    std::uint64_t version = 0;
  };
  std::map<const TextureImage*, Uploaded> textures;
  GLuint emptyVao = 0;  // the sky's triangle needs no vertex data, but a bound array
  GLuint lineVao = 0;
  GLuint lineVbo = 0;
  std::vector<ColoredVertex> lineVertices;
  std::vector<DrawItem> items;
  std::unique_ptr<InstanceBuffer> instances;
  std::vector<PieceInstance> pieces;  // this frame's, reused
  // The merged meshes of still pieces on the GPU, by their batch's serial; dropped with it.
  struct Merged {
    GLuint vao = 0;
    GLuint vbo = 0;
    MergedMesh mesh;  // its pieces and parts; the vertices are let go once uploaded
    std::uint64_t frame = 0;  // last drawn or looked at
  };
  std::map<std::uint64_t, Merged> merged;
  struct MergedDraw {
    const Merged* batch;
    const MergedMesh::Part* part;
    int key;
    float distance;
  };
  std::vector<MergedDraw> mergedDraws;  // this frame's, reused
  VertexRuns runs;  // reused

  ~Gpu() {
    for (auto& [serial, batch] : merged) ReleaseMerged(batch);
    for (auto& [name, shape] : shapes) Release(shape);
    for (auto& [name, shape] : libraryShapes) Release(shape);
    for (Shape* shape : {&prismFaces[0], &prismFaces[1], &prismFaces[2], &prismCaps}) Release(*shape);
    shadowMap.reset();
    for (auto& [image, uploaded] : textures) glDeleteTextures(1, &uploaded.texture);
    if (lineVbo != 0) glDeleteBuffers(1, &lineVbo);
    if (lineVao != 0) glDeleteVertexArrays(1, &lineVao);
    if (emptyVao != 0) glDeleteVertexArrays(1, &emptyVao);
    for (auto& [key, variant] : litVariants)
      if (variant.program != 0) glDeleteProgram(variant.program);
    for (GLuint program : {sky, contact, lines})
      if (program != 0) glDeleteProgram(program);
  }

  const Shape& ShapeFor(std::string_view mesh, const MeshLook* look) const {
    if (look != nullptr && look->shape != nullptr)
      if (auto found = libraryShapes.find(mesh); found != libraryShapes.end()) return found->second;
    auto found = shapes.find(mesh);
    return found != shapes.end() ? found->second : shapes.find(std::string_view())->second;
  }

  static void ReleaseMerged(Merged& batch) {
    if (batch.vbo != 0) glDeleteBuffers(1, &batch.vbo);
    if (batch.vao != 0) glDeleteVertexArrays(1, &batch.vao);
    batch.vbo = batch.vao = 0;
  }

  // The batch's merged mesh, built and uploaded the first time it is seen.
  Merged& MergedFor(const StaticMeshBatch& batch) {
    Merged& entry = merged[batch.id().serial];
    entry.frame = frame;
    if (entry.vao != 0) return entry;
    entry.mesh = BuildMergedMesh(batch);
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vbo);
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    const std::vector<MergedVertex>& vertices = entry.mesh.vertices;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MergedVertex)), vertices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) { PointFloats(index, size, sizeof(MergedVertex), offset); };
    attribute(0, 3, offsetof(MergedVertex, position));
    attribute(1, 3, offsetof(MergedVertex, normal));
    attribute(2, 2, offsetof(MergedVertex, uv));
    attribute(3, 4, offsetof(MergedVertex, color));
    attribute(4, 3, offsetof(MergedVertex, local));
    attribute(5, 3, offsetof(MergedVertex, localNormal));
    attribute(6, 4, offsetof(MergedVertex, size));
    attribute(7, 4, offsetof(MergedVertex, pieceColor));
    attribute(8, 4, offsetof(MergedVertex, emission));
    glBindVertexArray(0);
    entry.mesh.vertices = {};
    return entry;
  }

  // Lets go of the merged meshes whose batch was not seen this frame (its scene is gone).
  void DropUnseenMerged() {
    for (auto it = merged.begin(); it != merged.end();) {
      if (it->second.frame == frame) {
        ++it;
        continue;
      }
      ReleaseMerged(it->second);
      it = merged.erase(it);
    }
  }

  // Draws the part's pieces that are on, as runs of neighbouring vertices, in one call.
  int DrawMergedPart(const Merged& batch, const MergedMesh::Part& part) {
    const int drawn = PiecesToDraw(batch.mesh, part, runs);
    if (drawn == 0) return 0;
    glBindVertexArray(batch.vao);
    glMultiDrawArrays(GL_TRIANGLES, runs.firsts.data(), runs.counts.data(), static_cast<GLsizei>(runs.firsts.size()));
    FrameDrawStats& stats = FrameDrawStats::Current();
    ++stats.drawCalls;
    stats.triangles += runs.vertices / 3;
    return drawn;
  }

  // The library's shapes on the GPU, uploaded again when anything was registered since.
  void SyncLibrary() {
    if (libraryVersion == MeshLibrary::Version()) return;
    libraryVersion = MeshLibrary::Version();
    for (auto& [name, shape] : libraryShapes) Release(shape);
    libraryShapes.clear();
    for (const std::string& name : MeshLibrary::Names())
      if (const MeshLook* look = MeshLibrary::Find(name); look != nullptr && look->shape != nullptr)
        libraryShapes[name] = Upload(*look->shape, *instances);
  }

  // The picture as a GL texture, uploaded again when the game replaced it.
  GLuint TextureFor(const TextureImage& image) {
    // A picture seen for the first time gets an empty entry here, and its texture name is made
    // below. A later version refills the same name, so the number of textures does not grow with
    // updates.
    Uploaded& uploaded = textures[&image];
    if (uploaded.texture != 0 && uploaded.version == image.version) return uploaded.texture;
    if (uploaded.texture == 0) glGenTextures(1, &uploaded.texture);
    // Binds to whichever texture unit is active; Draw keeps unit 0 active so that this cannot
    // displace the shadow map on unit 1.
    glBindTexture(GL_TEXTURE_2D, uploaded.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The smaller levels must be rebuilt with every upload, because the minifying filter reads
    // them and would show the old picture at a distance.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploaded.version = image.version;
    return uploaded.texture;
  }

  // The lit program for a kind of surface; none (and the reason in `error`) when it does not build.
  LitVariant* Variant(int key, std::string& error) {
    auto found = litVariants.find(key);
    if (found != litVariants.end()) return found->second.program != 0 ? &found->second : nullptr;
    const std::string defines = "#version 330 core\n#define PATTERN " + std::to_string(key / 100 % 10) + "\n#define SHADOWS " +
                                std::to_string(key / 10 % 10) + "\n#define AMBIENT_OCCLUSION " + std::to_string(key % 10 / 2) +
                                "\n#define GLOSSY " + std::to_string(key % 2) + "\n#define INSTANCED " + std::to_string(key / 1000) + "\n";
    const std::string vertex = defines + scene_shaders::kLitVertexBody;
    const std::string fragment = defines + scene_shaders::kLitFragmentBody;
    LitVariant& variant = litVariants[key];  // a failed one stays empty and is not tried again
    variant.program = LinkProgram(vertex.c_str(), fragment.c_str(), error);
    if (variant.program == 0) return nullptr;
    variant.at = LitUniforms(variant.program);
    return &variant;
  }

  void CollectItems(const SceneView& view) {
    SyncLibrary();
    items.clear();
    FrameDrawStats& stats = FrameDrawStats::Current();
    for (const MeshRenderer* renderer : EnabledRegistry<MeshRenderer>::Members()) {
      if (!renderer->isActiveAndEnabled()) continue;
      const Vector3 size = renderer->transform().lossyScale();
      const MeshLook* look = MeshLibrary::Find(renderer->mesh);
      const Pattern pattern = PatternFor(look, size);
      const bool ground = LiesOnTheGround(pattern);
      const Vector3 at = renderer->transform().position();
      const bool prism = renderer->mesh == "Prism" && look == nullptr;
      const Shape* shape = prism ? nullptr : &ShapeFor(renderer->mesh, look);
      // A piece of a merged mesh is drawn by its batch; it stays here only to cast its shadow.
      const bool batched = renderer->drawnInBatch && shape != nullptr;
      if (batched && !(renderer->castShadows && !ground)) continue;
      const Matrix4 model = ModelMatrix(renderer->transform());
      const bool inView = !batched && MayShow(view, model, size, shape);
      if (!inView && !batched) ++stats.piecesOutOfView;
      items.push_back({renderer, shape, model, NormalMatrix(renderer->transform()), size, pattern,
                       renderer->castShadows && !ground, look != nullptr && look->contactShadow, Gloss(*renderer, look),
                       (at - view.eye).SqrMagnitude(), inView, Color::Clear(), Color::Black(), nullptr});
      if (inView && shape != nullptr) {
        DrawItem& item = items.back();
        item.color = SurfaceColor(*renderer);
        item.emission = SlotEmission(*renderer);
        item.texture = SlotTexture(*renderer, 0);
      }
    }
  }

  bool MayShow(const SceneView& view, const Matrix4& model, Vector3 size, const Shape* shape) const {
    return MayShowPiece(view.frustum, model, size, (shape != nullptr ? *shape : prismCaps).bounds);
  }

  void DrawSky(const SceneView& view, const Camera& camera, float aspect, Vector3 sunDirection) {
    const Quaternion rotation = camera.transform().rotation();
    const Vector3 right = rotation * Vector3::Right(), up = rotation * Vector3::Up(), forward = rotation * Vector3::Forward();
    const float tanY = camera.orthographic ? 0.0f : std::tan(camera.fieldOfView() * kDeg2Rad * 0.5f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky);
    glUniform3f(glGetUniformLocation(sky, "uRight"), right.x, right.y, right.z);
    glUniform3f(glGetUniformLocation(sky, "uUp"), up.x, up.y, up.z);
    glUniform3f(glGetUniformLocation(sky, "uForward"), forward.x, forward.y, forward.z);
    glUniform2f(glGetUniformLocation(sky, "uTan"), tanY * aspect, tanY);
    SetColor3(glGetUniformLocation(sky, "uZenith"), kZenith);
    SetColor3(glGetUniformLocation(sky, "uHorizon"), kHorizon);
    SetColor3(glGetUniformLocation(sky, "uGround"), kBelowHorizon);
    glUniform3f(glGetUniformLocation(sky, "uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
    glBindVertexArray(emptyVao);
    DrawTriangles(3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    (void)view;
  }

  // The casters of the still layer or of the frame's map, those of one shape as one draw.
  void DrawCasters(bool still) {
    layer.clear();
    for (const DrawItem* item : casters)
      if (shadowWatch.InStillLayer(item->renderer) == still) layer.push_back(item);
    if (layer.empty()) return;
    std::stable_sort(layer.begin(), layer.end(), [](const DrawItem* a, const DrawItem* b) { return a->shape->id < b->shape->id; });
    pieces.clear();
    for (const DrawItem* item : layer) pieces.push_back(Instance(*item));
    instances->Upload(pieces);
    for (std::size_t i = 0; i < layer.size();) {
      const Shape* shape = layer[i]->shape;
      std::size_t end = i + 1;
      while (end < layer.size() && layer[end]->shape == shape) ++end;
      glBindVertexArray(shape->instancedVao);
      instances->Point(i);
      shadowMap->DrawCasters(shape->count, static_cast<int>(end - i));
      i = end;
    }
  }

  // Depth of the casters near the camera along the sun's rays; false when nothing was drawn.
  // The still casters' layer is kept while the sun, the shadowed square (the focus snapped to
  // an eighth of the square) and every still caster stay as they were; each frame copies it and
  // adds the casters that moved lately.
  bool DrawShadowMap(const RenderFeatures& features, const SceneView& view, const Camera& camera, Vector3 sunDirection,
                     bool& redrawnStill) {
    redrawnStill = false;
    const float radius = features.shadowDistance * 0.6f;
    const Vector3 forward = camera.transform().rotation() * Vector3::Forward();
    Vector3 focus = view.eye + forward * (radius * 0.75f);
    focus.y = std::max(0.0f, std::min(focus.y, view.eye.y));
    const float snap = std::max(radius / 8, 1.0f);
    focus = {std::round(focus.x / snap) * snap, std::round(focus.y / 2) * 2, std::round(focus.z / snap) * snap};
    const float covered = radius + snap;  // the snapped square still holds what the camera sees
    const float reach = covered * 1.8f;

    casters.clear();
    casterRenderers.clear();
    for (const DrawItem& item : items) {
      if (!item.castsShadow || item.shape == nullptr) continue;
      const Vector3 at{item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
      if ((at - focus).Magnitude() > reach + item.size.Magnitude()) continue;  // outside the map
      casters.push_back(&item);
      casterRenderers.push_back(item.renderer);
    }
    shadowWatch.Observe(casterRenderers);

    const ShadowKey key{sunDirection, focus, covered, features.shadowResolution};
    if (!(key == shadowKey) || !shadowWatch.StillLayerHolds(casterRenderers)) {
      const Matrix4 sun = SunViewProjection(sunDirection, focus, covered, features.shadowResolution);
      if (!shadowMap->BeginStill(features.shadowResolution, sun)) return false;
      shadowWatch.StartStillLayer(casterRenderers);
      DrawCasters(true);
      shadowMap->End();
      shadowKey = key;
      redrawnStill = true;
    }
    if (!shadowMap->BeginFrame(features.shadowResolution)) return false;
    DrawCasters(false);
    shadowMap->End();
    return true;
  }

  // Soft dark patches under every piece whose look asks for one (car bodies), for levels
  // without a shadow map.
  void DrawContactShadows(const SceneView& view) {
    const Shape& plane = ShapeFor("Plane", nullptr);  // 10 x 10; the patch scales it to the car's footprint
    glUseProgram(contact);
    glUniformMatrix4fv(glGetUniformLocation(contact, "uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    glUniform1f(glGetUniformLocation(contact, "uStrength"), 0.55f);
    pieces.clear();
    for (const DrawItem& item : items) {
      if (!item.contactShadow || !item.inView) continue;
      const Transform* car = item.renderer->transform().parent();
      car = car != nullptr && car->parent() != nullptr ? car->parent() : car;  // model, body, car
      const Transform& body = item.renderer->transform();
      const Vector3 centre = body.position();
      const float groundY = car != nullptr ? car->position().y : centre.y - item.size.y;
      const Quaternion yaw = Quaternion::Euler(0, body.rotation().EulerAngles().y, 0);
      const Vector3 axes[3] = {yaw * Vector3::Right() * (item.size.x * 0.135f), Vector3::Up(),
                               yaw * Vector3::Forward() * (item.size.z * 0.12f)};
      Matrix4 model = Matrix4::Identity();
      for (int column = 0; column < 3; ++column) {
        model.at(0, column) = axes[column].x;
        model.at(1, column) = axes[column].y;
        model.at(2, column) = axes[column].z;
      }
      model.at(0, 3) = centre.x;
      model.at(1, 3) = groundY + 0.02f;
      model.at(2, 3) = centre.z;
      PieceInstance patch{};
      std::copy(model.m.begin(), model.m.end(), patch.model);
      pieces.push_back(patch);
    }
    if (pieces.empty()) return;
    instances->Upload(pieces);  // all the patches in one draw
    glDepthMask(GL_FALSE);
    glBindVertexArray(plane.instancedVao);
    instances->Point(0);
    DrawIndexedTrianglesInstanced(plane.count, static_cast<GLsizei>(pieces.size()));
    glDepthMask(GL_TRUE);
  }
};

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  // The plainest and the richest lit surfaces build now, so a driver that cannot take the
  // shaders is found at start; the rest build when first seen.
  if (gpu->Variant(VariantKey(scene_shaders::kPlain, 0, false, false, Feed::Uniforms), error) == nullptr ||
      gpu->Variant(VariantKey(scene_shaders::kBuilding, 2, true, true, Feed::Instances), error) == nullptr)
    return nullptr;
  gpu->sky = LinkProgram(scene_shaders::kSkyVertex, scene_shaders::kSkyFragment, error);
  if (gpu->sky == 0) return nullptr;
  gpu->contact = LinkProgram(scene_shaders::kContactVertex, scene_shaders::kContactFragment, error);
  if (gpu->contact == 0) return nullptr;
  gpu->lines = LinkProgram(scene_shaders::kLineVertex, scene_shaders::kLineFragment, error);
  if (gpu->lines == 0) return nullptr;
  gpu->shadowMap = ShadowMap::Create(error);
  if (gpu->shadowMap == nullptr) return nullptr;
  std::string spriteError;
  gpu->sprites = SpritePass::Create(spriteError);
  if (!gpu->sprites) Log::Warning("Flat pictures are not drawn: " + spriteError);
  gpu->instances = std::make_unique<InstanceBuffer>();
  const InstanceBuffer& instances = *gpu->instances;
  gpu->shapes[std::string_view()] = Upload(BoxVertices(), instances);
  for (const std::string_view name : PrimitiveNames()) gpu->shapes[name] = Upload(PrimitiveVertices(name), instances);
  for (int face = 0; face < 3; ++face) gpu->prismFaces[face] = Upload(PrismFaceVertices(face), instances);
  gpu->prismCaps = Upload(PrismCapVertices(), instances);
  glGenVertexArrays(1, &gpu->emptyVao);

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
// Defined here because deleting Gpu needs its full type, which is known only in this source.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(int width, int height, std::vector<SceneLabel>& labels) {
  labels.clear();
  GLint target = 0;  // the window or the scene target: the shadow pass draws elsewhere first
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glViewport(0, 0, width, height);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = ViewingCamera();
  if (camera == nullptr || width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const SceneView view = SceneView::FromCamera(*camera, aspect);

  Vector3 lightDirection = Vector3{0.3f, -1.0f, 0.45f}.Normalized();
  Color lightColor = Color::White();
  const Light* light = SceneLight();
  if (light != nullptr) {
    if (light->type == LightType::Directional) lightDirection = light->transform().forward().Normalized();
    lightColor = light->color;
    const float intensity = std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 1.0f;
    lightColor = {lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity, 1};
  }
  const RenderFeatures features = ChooseRenderFeatures(light);
  Gpu& gpu = *gpu_;
  ++gpu.frame;
  FrameDrawStats& stats = FrameDrawStats::Current();
  const int framesDrawn = stats.framesDrawn + 1;
  stats = {};
  stats.framesDrawn = framesDrawn;
  gpu.CollectItems(view);

  bool redrawnStill = false;
  const bool shadowed = features.shadowMap && gpu.DrawShadowMap(features, view, *camera, lightDirection, redrawnStill);
  if (redrawnStill) ++stats.shadowMapUpdates;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // the view's Z flip turns the windings around; shapes are closed anyway
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  const int shadows = shadowed ? (features.softShadows ? 2 : 1) : 0;
  // Pieces of one shape and picture in one kind of surface are one instanced draw; a prism,
  // with a colour and picture per face, draws on its own.
  auto keyOf = [&](const DrawItem& item) {
    const Pattern pattern = features.surfaceDetail ? item.pattern : scene_shaders::kPlain;
    const bool glossy = features.specular && (item.gloss > 0 || pattern == scene_shaders::kBuilding);
    return VariantKey(pattern, shadows, features.ambientOcclusion, glossy, item.shape != nullptr ? Feed::Instances : Feed::Uniforms);
  };
  auto shapeOf = [](const DrawItem& item) { return item.shape != nullptr ? item.shape->id : 0; };
  std::sort(gpu.items.begin(), gpu.items.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.inView != b.inView) return a.inView;
    const int ka = keyOf(a), kb = keyOf(b);
    if (ka != kb) return ka < kb;
    if (shapeOf(a) != shapeOf(b)) return shapeOf(a) < shapeOf(b);
    if (a.texture != b.texture) return std::less<const TextureImage*>()(a.texture, b.texture);
    return a.distance < b.distance;
  });
  const float far = std::max(camera->farClipPlane, 1.0f);
  const float fogEnd = std::min(far, 500.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? gpu.shadowMap->depthTexture() : 0);
  glActiveTexture(GL_TEXTURE0);
  // Binds the lit program for an item, setting what all its items share once a frame.
  const LitUniforms* bound = nullptr;
  int boundKey = -1;
  auto use = [&](int key) -> const LitUniforms* {
    if (key == boundKey) return bound;
    std::string error;
    LitVariant* variant = gpu.Variant(key, error);
    boundKey = key;
    bound = variant != nullptr ? &variant->at : nullptr;
    if (variant == nullptr) return nullptr;
    glUseProgram(variant->program);
    if (variant->frame == gpu.frame) return bound;
    variant->frame = gpu.frame;
    const LitUniforms& at = variant->at;
    glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glUniformMatrix4fv(at.worldToShadow, 1, GL_FALSE, gpu.shadowMap->worldToMap().m.data());
    glUniform3f(at.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
    SetColor3(at.lightColor, lightColor);
    SetColor3(at.skyLight, kSkyLight);
    SetColor3(at.groundLight, kGroundLight);
    SetColor3(at.fogColor, kHorizon);
    glUniform2f(at.fog, std::min(60.0f, fogEnd * 0.3f), fogEnd);
    glUniform3f(at.eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform1f(at.shadowTexel, 1.0f / static_cast<float>(std::max(features.shadowResolution, 1)));
    glUniform2f(at.uvStrip, 1, 0);
    glUniform1i(at.texture, 0);
    glUniform1i(at.shadowMap, 1);
    return bound;
  };
  std::size_t inView = 0;
  while (inView < gpu.items.size() && gpu.items[inView].inView) ++inView;
  stats.piecesDrawn += static_cast<int>(inView);
  gpu.pieces.clear();
  for (std::size_t i = 0; i < inView; ++i)
    if (gpu.items[i].shape != nullptr) gpu.pieces.push_back(Instance(gpu.items[i]));
  if (!gpu.pieces.empty()) gpu.instances->Upload(gpu.pieces);
  // The merged still pieces first: the city's walls and ground, nearest first in each kind of
  // surface, each batch left out whole when its bounds cannot show.
  gpu.mergedDraws.clear();
  for (const StaticMeshBatch* batch : EnabledRegistry<StaticMeshBatch>::Members()) {
    const Gpu::Merged& entry = gpu.MergedFor(*batch);
    const ShapeBounds& bounds = entry.mesh.bounds;
    if (!view.frustum.MayShowSphere(bounds.centre, bounds.radius)) {
      stats.piecesOutOfView += static_cast<int>(entry.mesh.pieces.size());
      continue;
    }
    const float distance = (bounds.centre - view.eye).SqrMagnitude();
    for (const MergedMesh::Part& part : entry.mesh.parts) {
      const Pattern pattern = features.surfaceDetail ? part.pattern : scene_shaders::kPlain;
      const bool glossy = features.specular && part.glossy;
      gpu.mergedDraws.push_back({&entry, &part, VariantKey(pattern, shadows, features.ambientOcclusion, glossy, Feed::Merged), distance});
    }
  }
  gpu.DropUnseenMerged();
  std::sort(gpu.mergedDraws.begin(), gpu.mergedDraws.end(), [](const Gpu::MergedDraw& a, const Gpu::MergedDraw& b) {
    return a.key != b.key ? a.key < b.key : a.distance < b.distance;
  });
  for (const Gpu::MergedDraw& draw : gpu.mergedDraws) {
    const LitUniforms* at = use(draw.key);
    if (at == nullptr) continue;
    glUniform1i(at->textured, 0);
    stats.piecesDrawn += gpu.DrawMergedPart(*draw.batch, *draw.part);
  }

  std::size_t piece = 0;  // the first of the next batch in the frame's pieces
  for (std::size_t i = 0; i < inView;) {
    const DrawItem& item = gpu.items[i];
    const int key = keyOf(item);
    const LitUniforms* at = use(key);
    if (item.shape != nullptr) {
      std::size_t end = i + 1;
      while (end < inView && keyOf(gpu.items[end]) == key && gpu.items[end].shape == item.shape &&
             gpu.items[end].texture == item.texture)
        ++end;
      const auto count = static_cast<GLsizei>(end - i);
      if (at != nullptr) {
        glUniform1i(at->textured, item.texture != nullptr ? 1 : 0);
        if (item.texture != nullptr) glBindTexture(GL_TEXTURE_2D, gpu.TextureFor(*item.texture));
        glBindVertexArray(item.shape->instancedVao);
        gpu.instances->Point(piece);
        DrawIndexedTrianglesInstanced(item.shape->count, count);
      }
      piece += static_cast<std::size_t>(count);
      i = end;
      continue;
    }
    ++i;
    if (at == nullptr) continue;
    // Slats of one board share their pictures; each shows its own vertical strip of them.
    const MeshRenderer& renderer = *item.renderer;
    glUniformMatrix4fv(at->model, 1, GL_FALSE, item.model.m.data());
    glUniformMatrix3fv(at->normal, 1, GL_FALSE, item.normal.data());
    glUniform3f(at->size, item.size.x, item.size.y, item.size.z);
    glUniform1i(at->receiveShadows, renderer.receiveShadows ? 1 : 0);
    SetColor3(at->emission, SlotEmission(renderer));
    glUniform1f(at->gloss, item.gloss);
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    const float strips = std::max(block.GetFloat("_MainTexStripCount"), 1.0f);
    glUniform2f(at->uvStrip, 1.0f / strips, block.GetFloat("_MainTexStrip") / strips);
    auto drawShape = [&](const Shape& shape, Color color, const TextureImage* picture) {
      glUniform4f(at->color, color.r, color.g, color.b, color.a);
      glUniform1i(at->textured, picture != nullptr ? 1 : 0);
      if (picture != nullptr) glBindTexture(GL_TEXTURE_2D, gpu.TextureFor(*picture));
      glBindVertexArray(shape.vao);
      DrawIndexedTriangles(shape.count);
    };
    for (int face = 0; face < 3; ++face) drawShape(gpu.prismFaces[face], SlotColor(renderer, face), SlotTexture(renderer, face));
    drawShape(gpu.prismCaps, kUntinted, nullptr);
    glUniform2f(at->uvStrip, 1, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  gpu.DrawSky(view, *camera, aspect, lightDirection);
  if (gpu.sprites) gpu.sprites->Draw(view);

  if (features.contactShadows) gpu.DrawContactShadows(view);

  auto& ribbons = gpu.lineVertices;
  ribbons.clear();
  for (const LineRenderer* line : EnabledRegistry<LineRenderer>::Members())
    if (line->isActiveAndEnabled()) AppendRibbon(*line, view.eye, ribbons);
  if (!ribbons.empty()) {
    glUseProgram(gpu.lines);
    glUniformMatrix4fv(glGetUniformLocation(gpu.lines, "uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    glBindVertexArray(gpu.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbons.size() * sizeof(ColoredVertex)), ribbons.data(), GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);  // the route shows through the road it lies on
    DrawTriangles(static_cast<GLsizei>(ribbons.size()));
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);

  for (const TextMesh* text : EnabledRegistry<TextMesh>::Members()) {
    if (!text->isActiveAndEnabled() || text->text.empty()) continue;
    const auto position = view.ToWindow(text->transform().position(), static_cast<float>(width), static_cast<float>(height));
    if (!position) continue;
    const float size = text->fontSize > 0 ? static_cast<float>(text->fontSize) : 18.0f;
    labels.push_back({text->text, *position, text->color, size, text->anchor});
  }
}

}  // namespace cc
