#pragma once
// Which pieces the 3D renderer leaves out of a frame: a sphere around every vertex of the shape
// a mesh renderer draws, carried into the world by the piece's pose and largest scale, tested
// against the view's frustum. Pure geometry, no OpenGL, so tests can hold it to what the camera
// really sees.

#include <string_view>

#include "platform/desktop/scene_view.h"
#include "platform/render/mesh_library.h"

namespace cc {

struct ShapeBounds {
  Vector3 centre;  // in the shape's own space
  float radius = 0;
};

ShapeBounds BoundsOf(const MeshVertices& vertices);

// The shape a mesh name draws in: the mesh library's, else one of the primitives, else the box;
// a "Prism" by its caps, which hold all its corners.
MeshVertices DrawnShapeVertices(std::string_view mesh);

// False only when no part of the shape, placed by `model` (whose largest axis scale is at most
// the largest of `scale`), can reach into the view.
bool MayShowPiece(const ViewFrustum& frustum, const Matrix4& model, Vector3 scale, const ShapeBounds& bounds);

}  // namespace cc
