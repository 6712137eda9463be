// A merged mesh of still pieces: built in the world where its pieces stand, with each piece's
// look on its vertices, and drawn as runs of only the pieces that live and are switched on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/merged_mesh.h"
#include "platform/render/rendering.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

// Builds one small scene, merges it once, and then reads that same merged mesh through every later
// change. Pieces hang under a root by local position, so the mesh has to carry their full world
// placement. BuildMergedMesh needs the batch that MergeStaticPieces leaves under the root, so the
// merge comes first. From then on only the renderers change: PiecesToDraw looks at their present
// state and refills the same runs, while vertex offsets stay as built.
MeshRenderer* Piece(GameObject& root, Vector3 at, Vector3 size, const MaterialPtr& paint) {
  GameObject* piece = GameObject::Create("Piece");
  piece->transform().SetParent(&root.transform(), false);
  piece->transform().setLocalPosition(at);
  piece->transform().setLocalScale(size);
  auto* renderer = piece->AddComponent<MeshRenderer>();
  renderer->setSharedMaterial(paint);
  return renderer;
}

TEST(MergedMesh, PiecesLandInTheWorldWithTheirLookAndOnlySwitchedOnOnesAreDrawn) {
  EngineHarness h;
  GameObject* root = GameObject::Create("Street");
  // Away from the origin so that local and world positions differ: piece 2 has local x 20 and must
  // be built around x 120.
  root->transform().setPosition({100, 0, 0});
  MaterialPtr red = Material::Create("Red"), blue = Material::Create("Blue");
  red->setColor({1, 0, 0, 1});
  blue->setColor({0, 0, 1, 1});
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 4; ++i) pieces.push_back(Piece(*root, {static_cast<float>(i) * 10, 1, 0}, {2, 2, 2}, i % 2 ? blue : red));
  MeshRenderer* textured = Piece(*root, {0, 5, 0}, {1, 1, 1}, red);
  MaterialPtr picture = Material::Create("Poster");
  picture->setMainTexture("poster");
  textured->setSharedMaterial(picture);
  ASSERT_EQ(MergeStaticPieces(*root, 1000), 1) << "one mesh for the boxes in both paints; the picture draws alone";
  EXPECT_FALSE(textured->drawnInBatch);
  const auto batches = root->GetComponentsInChildren<StaticMeshBatch>();
  ASSERT_EQ(batches.size(), 1u);

  const MergedMesh mesh = BuildMergedMesh(*batches[0]);
  ASSERT_EQ(mesh.pieces.size(), 4u);
  ASSERT_EQ(mesh.parts.size(), 1u);
  for (std::size_t i = 0; i < 4; ++i) {
    const MergedMesh::Piece& piece = mesh.pieces[i];
    for (int v = piece.first; v < piece.first + piece.count; ++v) {
      const MergedVertex& vertex = mesh.vertices[static_cast<std::size_t>(v)];
      // The boxes are unturned, so scale and offset are enough. The corner of piece 3 with local x
      // 0.5 lands at 100 + 30 + 1 = 131.
      EXPECT_NEAR(vertex.position[0], 100 + 10.0f * static_cast<float>(i) + 2 * vertex.local[0], 1e-4f);
      EXPECT_NEAR(vertex.position[1], 1 + 2 * vertex.local[1], 1e-4f);
      EXPECT_FLOAT_EQ(vertex.size[0], 2);
      EXPECT_FLOAT_EQ(vertex.pieceColor[2], i % 2 ? 1.0f : 0.0f) << "each piece keeps its own paint";
    }
  }
  // Centres run from x 100 to 130 and each box reaches 1 further, so the bounds span 99 to 131,
  // with their middle at 115.
  EXPECT_NEAR(mesh.bounds.centre.x, 115, 1e-3f);

  VertexRuns runs;
  const MergedMesh::Part& part = mesh.parts[0];
  const int perPiece = mesh.pieces[0].count;
  EXPECT_EQ(PiecesToDraw(mesh, part, runs), 4);
  EXPECT_EQ(runs.firsts, (std::vector<int>{0})) << "all on: one run";
  EXPECT_EQ(runs.counts, (std::vector<int>{4 * perPiece}));

  // Pieces 0 and 2 are left. Piece 1 lies between them in the vertex order, so they cannot share a
  // run.
  pieces[1]->setEnabled(false);     // switched off, as the distance culling does
  pieces[3]->gameObject().SetActive(false);
  EXPECT_EQ(PiecesToDraw(mesh, part, runs), 2);
  EXPECT_EQ(runs.firsts, (std::vector<int>{0, 2 * perPiece}));
  EXPECT_EQ(runs.counts, (std::vector<int>{perPiece, perPiece}));

  // The step lets the destruction take effect before the pieces are counted again. Piece 3 is
  // still inactive, so pieces 1 and 2 remain; being neighbours they join into one run. It starts
  // at perPiece because the vertices of piece 0 keep their place in the mesh.
  Destroy(pieces[0]->gameObject());
  h.Step(EngineHarness::kFrame);
  pieces[1]->setEnabled(true);
  EXPECT_EQ(PiecesToDraw(mesh, part, runs), 2) << "a destroyed piece is never drawn";
  EXPECT_EQ(runs.firsts, (std::vector<int>{perPiece}));
  EXPECT_EQ(runs.counts, (std::vector<int>{2 * perPiece}));
  EXPECT_EQ(runs.vertices, 2 * perPiece);
}

}  // namespace
}  // namespace cc
