#pragma once
// Contacts of boxes (car bodies, crates) against the merged ground squares: only the triangles
// near the box, and touching it once it is grown by the contact distance, go to the pair test.

class btCollisionDispatcher;
class btCollisionObject;

namespace cc::physics_detail {

class GroundGrid;

// The grid of a ground square's collision object, or nullptr for any other triangle mesh
// (which keeps the mesh tree's own walk).
using GridOfObject = const GroundGrid* (*)(const btCollisionObject& object);

// Makes the dispatcher test boxes against triangle meshes this way. The dispatcher must use
// the default collision configuration's algorithm pool.
void InstallGroundContacts(btCollisionDispatcher& dispatcher, GridOfObject gridOf);

}  // namespace cc::physics_detail
