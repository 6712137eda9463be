#pragma once
// The still pieces of one area in one mesh and surface, drawn as one merged mesh (each vertex
// carries its piece's colour, so the paints of a mesh share it): the window's renderer
// builds the mesh from its pieces the first time it draws the batch, leaves the batch out as a
// whole when its bounds cannot show, and draws only the pieces switched on (one draw for all of
// them). The pieces keep their colliders and everything else; only their drawing is the batch's.
// A batch is a child of the root it was made for, so it goes with that root and its scene.
// Enabled batches are kept in an EnabledRegistry.

#include <vector>

#include "platform/core/component.h"
#include "platform/render/renderer.h"

namespace cc {

class StaticMeshBatch : public Component {
 public:
  // In the order of their vertices in the merged mesh; a piece gone or switched off is skipped.
  std::vector<Ref<MeshRenderer>> pieces;

  void OnEnable() override;
  void OnDisable() override;
};

// Merges the mesh renderers under `root` that never move or change their look (the caller's
// promise), drawing one material without overrides or picture, by squares of `areaSize` metres
// (from the world's origin) and by mesh, into batches; each piece is then drawn by its batch. Returns how many
// batches were made.
int MergeStaticPieces(GameObject& root, float areaSize);

}  // namespace cc
