#pragma once
// The shapes the 3D renderer draws, as triangle lists in model space: the plain box, sphere,
// plane, quad and billboard prism, and the car's own pieces (a round wheel with tyre, rim and
// spokes, a shaped body, a sloped glasshouse and roof, lamps and the tuning pieces). Unit sized
// like the box they replace, so a part's object scale is still its size. Pure geometry: no
// OpenGL here, so tests can measure the shapes.

#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace cc {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  // rgb: the vertex's own colour; a: how much the material's colour replaces it (1 for painted
  // surfaces, 0 for fixed ones such as a tyre's rubber).
  float color[4];
};

using MeshVertices = std::vector<MeshVertex>;

MeshVertices BoxVertices();
MeshVertices SphereVertices();
MeshVertices PlaneVertices(float size);  // flat, facing up, `size` across
MeshVertices QuadVertices();             // 1 x 1 in the XY plane, facing -Z
MeshVertices PrismFaceVertices(int face);
MeshVertices PrismCapVertices();

// A wheel across the X axis, 1 wide and 1 across: rubber tyre, painted rim with spokes.
MeshVertices WheelVertices();
// A car body filling the unit box: bonnet and boot edges sloped, sides drawn in at the top.
MeshVertices CarBodyVertices();
// The glasshouse: raked windscreen and rear window, narrower at the top.
MeshVertices CarGlassVertices();
// The roof that sits on the glasshouse's top.
MeshVertices CarRoofVertices();

// The model-space shape for a renderer's mesh name; unknown names are boxes. "Prism" is drawn
// face by face and has no single shape here.
MeshVertices ShapeVerticesFor(std::string_view mesh);
// Every mesh name with a shape of its own (the renderer uploads each once).
const std::vector<std::string_view>& NamedShapes();

}  // namespace cc
