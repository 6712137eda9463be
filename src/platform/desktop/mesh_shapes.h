#pragma once
// The renderer's own shapes, as triangle lists in model space: the plain box, sphere, plane,
// quad and billboard prism. The game's shapes come from the mesh library. Pure geometry: no
// OpenGL here, so tests can measure the shapes.

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/mesh_library.h"

namespace cc {

MeshVertices BoxVertices();
MeshVertices SphereVertices();
MeshVertices PlaneVertices(float size);  // flat, facing up, `size` across
MeshVertices QuadVertices();             // 1 x 1 in the XY plane, facing -Z
MeshVertices PrismFaceVertices(int face);
MeshVertices PrismCapVertices();

// The model-space shape of a primitive mesh name; any other name is the box. "Prism" is drawn
// face by face and has no single shape here.
MeshVertices PrimitiveVertices(std::string_view mesh);
// Every primitive name with a shape of its own (the renderer uploads each once).
const std::vector<std::string_view>& PrimitiveNames();

// A triangle list as its distinct corners and, per triangle corner, which of them it is: the
// same triangles in the same order, with each shared corner shaded once.
struct IndexedMesh {
  MeshVertices corners;
  std::vector<unsigned> indices;
};
IndexedMesh Indexed(const MeshVertices& triangles);

}  // namespace cc
