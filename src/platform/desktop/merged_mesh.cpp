/*
 * Bakes still pieces into world-space vertices once, then works out each frame which stretches of
 * them to draw. BuildMergedMesh groups the living pieces by pattern and gloss, appends their
 * vertices group by group and records where each piece's run lies. PiecesToDraw reads only those
 * records and the renderer references, so the vertices may be let go after upload. A pose or
 * colour changed after the build does not show until the mesh is built again.
 */
#include "platform/desktop/merged_mesh.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/desktop/surface_look.h"

namespace cc {
namespace {

void Put(float* to, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), to); }

}  // namespace

MergedMesh BuildMergedMesh(const StaticMeshBatch& batch) {
  struct Source {
    Ref<MeshRenderer> ref;
    const MeshRenderer* renderer;
    MeshVertices shape;
  };
  // Grouping before any vertex is written keeps each look's pieces next to each other, so a part
  // is a plain range of `pieces`.
  std::map<std::pair<int, bool>, std::vector<Source>> byLook;
  for (const Ref<MeshRenderer>& ref : batch.pieces) {
    const MeshRenderer* renderer = ref.get();
    if (renderer == nullptr) continue;
    const MeshLook* look = MeshLibrary::Find(renderer->mesh);
    const scene_shaders::Pattern pattern = PatternFor(look, renderer->transform().lossyScale());
    // The same rule the scene renderer applies to single pieces: a building counts as glossy even
    // when its own gloss is 0.
    const bool glossy = Gloss(*renderer, look) > 0 || pattern == scene_shaders::kBuilding;
    byLook[{pattern, glossy}].push_back({ref, renderer, DrawnShapeVertices(renderer->mesh)});
  }
  MergedMesh mesh;
  for (auto& [look, sources] : byLook) {
    MergedMesh::Part part{static_cast<scene_shaders::Pattern>(look.first), look.second, mesh.pieces.size(), 0};
    for (const Source& source : sources) {
      const MeshRenderer& renderer = *source.renderer;
      const Transform& transform = renderer.transform();
      const Matrix4 model = ModelMatrix(transform);
      const std::array<float, 9> normal = NormalMatrix(transform);
      const Vector3 size = transform.lossyScale();
      const Color color = SurfaceColor(renderer), glow = SlotEmission(renderer);
      const float gloss = Gloss(renderer, MeshLibrary::Find(renderer.mesh));
      const float receives = renderer.receiveShadows ? 1.0f : 0.0f;
      // The run starts at the vertex count so far, so this must come before the loop that appends
      // the piece's vertices.
      mesh.pieces.push_back({source.ref, static_cast<int>(mesh.vertices.size()),
                             static_cast<int>(source.shape.size())});
      for (const MeshVertex& v : source.shape) {
        MergedVertex out{};
        const auto p = model.Apply({v.position[0], v.position[1], v.position[2]});
        const float* n = v.normal;
        Put(out.position, {p[0], p[1], p[2]});
        // The matrix is stored column by column, so one row is entries 0, 3, 6: a normal of (0, 1,
        // 0) becomes entries 3, 4, 5.
        Put(out.normal, {normal[0] * n[0] + normal[3] * n[1] + normal[6] * n[2], normal[1] * n[0] + normal[4] * n[1] + normal[7] * n[2],
                         normal[2] * n[0] + normal[5] * n[1] + normal[8] * n[2]});
        Put(out.uv, {v.uv[0], v.uv[1]});
        Put(out.color, {v.color[0], v.color[1], v.color[2], v.color[3]});
        Put(out.local, {v.position[0], v.position[1], v.position[2]});
        Put(out.localNormal, {n[0], n[1], n[2]});
        Put(out.size, {size.x, size.y, size.z, receives});
        Put(out.pieceColor, {color.r, color.g, color.b, color.a});
        Put(out.emission, {glow.r, glow.g, glow.b, gloss});
        mesh.vertices.push_back(out);
      }
    }
    part.endPiece = mesh.pieces.size();
    mesh.parts.push_back(part);
  }
  MeshVertices corners;  // the world positions alone, for the bounds
  corners.reserve(mesh.vertices.size());
  for (const MergedVertex& v : mesh.vertices) {
    MeshVertex corner{};
    Put(corner.position, {v.position[0], v.position[1], v.position[2]});
    corners.push_back(corner);
  }
  mesh.bounds = BoundsOf(corners);
  return mesh;
}

int PiecesToDraw(const MergedMesh& mesh, const MergedMesh::Part& part, VertexRuns& runs) {
  runs.firsts.clear();
  runs.counts.clear();
  runs.vertices = 0;
  int drawn = 0;
  for (std::size_t i = part.firstPiece; i < part.endPiece && i < mesh.pieces.size(); ++i) {
    const MergedMesh::Piece& piece = mesh.pieces[i];
    const MeshRenderer* renderer = piece.renderer.get();
    // A renderer may have gone or been switched off since the build; its vertices stay in the
    // buffer and are merely skipped.
    if (renderer == nullptr || !renderer->isActiveAndEnabled()) continue;
    ++drawn;
    runs.vertices += piece.count;
    // Runs that touch become one: pieces at 0 and 36 with 36 vertices each give a single run of
    // 72. If a piece between two others is off, its gap starts a new run.
    if (!runs.firsts.empty() && runs.firsts.back() + runs.counts.back() == piece.first) {
      runs.counts.back() += piece.count;
    } else {
      runs.firsts.push_back(piece.first);
      runs.counts.push_back(piece.count);
    }
  }
  return drawn;
}

}  // namespace cc
