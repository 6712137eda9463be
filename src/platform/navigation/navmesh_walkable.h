#pragma once
// Marks a scene object as ground the navigation mesh is built on (a road piece), with the
// shape it contributes: a solid box, or a shared triangle mesh, in the object's local space.
// The scene's NavMeshSystem gathers every active, enabled marker when a scene is loaded.

#include <memory>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/navigation/navmesh.h"

namespace cc {

class NavMeshWalkable : public Component {
 public:
  // Without a mesh: a box (top walkable, sides block), placed like a BoxCollider.
  Vector3 center;
  Vector3 size = Vector3::One();
  // When set, these triangles stand in for the box. Shared between copies of the object.
  std::shared_ptr<const NavMeshGeometry> sharedMesh;

  // Adds the shape placed by the object's world position, rotation and scale.
  void AppendWorldGeometry(NavMeshGeometry& out) const;
};

}  // namespace cc
