/*
 * Encloses a shape in a sphere and tests that sphere, placed in the world, against the view. The
 * sphere may be larger than needed but never too small, so a visible piece is not dropped.
 */
#include "platform/desktop/piece_culling.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/mesh_shapes.h"

namespace cc {

ShapeBounds BoundsOf(const MeshVertices& vertices) {
  ShapeBounds bounds;
  if (vertices.empty()) return bounds;
  const auto point = [](const MeshVertex& v) { return Vector3{v.position[0], v.position[1], v.position[2]}; };
  Vector3 low = point(vertices[0]), high = low;
  for (const MeshVertex& v : vertices) {
    const Vector3 p = point(v);
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  bounds.centre = (low + high) * 0.5f;
  // The radius needs a second pass, as the centre is known only after the first. A unit box gives
  // about 0.866.
  for (const MeshVertex& v : vertices) bounds.radius = std::max(bounds.radius, (point(v) - bounds.centre).Magnitude());
  return bounds;
}

MeshVertices DrawnShapeVertices(std::string_view mesh) {
  if (const MeshLook* look = MeshLibrary::Find(mesh); look != nullptr && look->shape != nullptr) return *look->shape;
  if (mesh == "Prism") return PrismCapVertices();
  return PrimitiveVertices(mesh);
}

bool MayShowPiece(const ViewFrustum& frustum, const Matrix4& model, Vector3 scale, const ShapeBounds& bounds) {
  // Absolute values, since a mirrored piece has a negative scale: (2, -3, 1) stretches the radius
  // by 3.
  const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const auto centre = model.Apply(bounds.centre);
  return frustum.MayShowSphere({centre[0], centre[1], centre[2]}, bounds.radius * largest);
}

}  // namespace cc
