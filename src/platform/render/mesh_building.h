#pragma once
// Tools to make unit-sized shapes for the mesh library: flat-shaded triangles facing away from
// a centre, and convex side outlines pulled across the X axis. Pure geometry.

#include <vector>

#include "platform/base/math.h"
#include "platform/render/mesh_library.h"

namespace cc {

// Colours for MeshVertex::color: painted takes the material's colour.
inline constexpr float kPaintedVertex[4] = {1, 1, 1, 1};

// Collects flat-shaded triangles whose normals face away from a centre: right for convex
// pieces, whatever order the corners come in.
class MeshTriangles {
 public:
  explicit MeshTriangles(Vector3 centre = {}) : centre_(centre) {}

  void Add(Vector3 a, Vector3 b, Vector3 c, const float color[4]);
  // A triangle with a normal of its own choosing (the flat sides of an extruded piece).
  void AddFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 n, const float color[4]);
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const float color[4]);
  MeshVertices Take() { return std::move(out_); }

 private:
  Vector3 centre_;
  MeshVertices out_;
};

struct ProfilePoint {
  float z, y;
  float halfWidth;  // how far the piece reaches to each side at this point of its outline
};

// A convex side outline (in z, y) pulled across the X axis: the outline's edges become the
// top, bottom, front and back; the two ends are the sides.
MeshVertices ExtrudeProfile(const std::vector<ProfilePoint>& outline, const float color[4] = kPaintedVertex);

// A box with its edges along X cut off by `cut` (of the unit size), a little narrower where cut.
MeshVertices BevelledBox(float cut, float narrowing);

}  // namespace cc
