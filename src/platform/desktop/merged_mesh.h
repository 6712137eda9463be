#pragma once
// The vertices of a batch of still pieces (static_mesh_batch.h) merged into one mesh in world
// space, each vertex carrying what the lit pass reads of its piece (place in the piece, size,
// colour, glow, gloss), the pieces grouped into parts by the pattern and gloss they draw with,
// each piece's run of vertices, and a sphere around the whole. Pure geometry, no OpenGL.

#include <cstddef>
#include <vector>

#include "platform/desktop/piece_culling.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/render/static_mesh_batch.h"

namespace cc {

struct MergedVertex {
  float position[3];     // in the world
  float normal[3];       // in the world, not normalised
  float uv[2];
  float color[4];        // the vertex's own colour; a: how much the piece's colour replaces it
  float local[3];        // in the piece's own unit-sized space
  float localNormal[3];
  float size[4];         // the piece's size in metres; w: 1 when it takes the sun's shadows
  float pieceColor[4];
  float emission[4];     // rgb: glow; a: gloss
};

struct MergedMesh {
  struct Piece {
    Ref<MeshRenderer> renderer;
    int first = 0;  // its vertices in `vertices`
    int count = 0;
  };
  struct Part {
    scene_shaders::Pattern pattern = scene_shaders::kPlain;
    bool glossy = false;
    std::size_t firstPiece = 0, endPiece = 0;  // in `pieces`
  };
  std::vector<MergedVertex> vertices;
  std::vector<Piece> pieces;
  std::vector<Part> parts;
  ShapeBounds bounds;  // in the world
};

// From the batch's pieces as they stand now; pieces gone are left out.
MergedMesh BuildMergedMesh(const StaticMeshBatch& batch);

// The vertex runs of a part to draw this frame: its pieces that live and are switched on,
// neighbours joined into one run. Returns how many pieces they hold.
struct VertexRuns {
  std::vector<int> firsts;
  std::vector<int> counts;
  long long vertices = 0;
};
int PiecesToDraw(const MergedMesh& mesh, const MergedMesh::Part& part, VertexRuns& runs);

}  // namespace cc
