#pragma once
// The shapes of the game's cars, unit sized like the box each replaces (a part's object scale is
// still its size): a round wheel with tyre, rim and spokes, a shaped body, a sloped glasshouse
// and roof, lamps and bumpers, and the body kit's splitter, wing, posts and ducktail. Pure
// geometry, so tests can measure the shapes.

#include "platform/render/mesh_library.h"

namespace cc {

// A wheel across the X axis, 1 wide and 1 across: rubber tyre, painted rim with spokes.
MeshVertices WheelVertices();
// A car body filling the unit box: bonnet and boot edges sloped, sides drawn in at the top.
MeshVertices CarBodyVertices();
// The glasshouse: raked windscreen and rear window, narrower at the top.
MeshVertices CarGlassVertices();
// The roof that sits on the glasshouse's top.
MeshVertices CarRoofVertices();
MeshVertices CarLampVertices();
MeshVertices CarBumperVertices();
MeshVertices CarSplitterVertices();
// An aerofoil: round leading edge at the front, thin trailing edge.
MeshVertices CarWingVertices();
MeshVertices CarPostVertices();
// Rises towards the rear edge.
MeshVertices CarDucktailVertices();

}  // namespace cc
