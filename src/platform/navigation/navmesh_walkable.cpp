/*
 * Places a walkable's shape in the world: the shared triangles when there are any, otherwise a box
 * built on the spot.
 */
#include "platform/navigation/navmesh_walkable.h"

#include "platform/core/game_object.h"

namespace cc {

void NavMeshWalkable::AppendWorldGeometry(NavMeshGeometry& out) const {
  const Transform& t = transform();
  if (sharedMesh) {
    out.Append(*sharedMesh, t.position(), t.rotation(), t.lossyScale());
    return;
  }
  NavMeshGeometry box;
  box.AddBox(center, size);
  out.Append(box, t.position(), t.rotation(), t.lossyScale());
}

}  // namespace cc
