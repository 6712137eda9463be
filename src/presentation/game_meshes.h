#pragma once
// The game's meshes in the renderer's mesh library: the car's shaped pieces with their shine
// (the body also with a patch of shade under it), and the city's road, pavement, building and
// garage floor surfaces.

namespace cc {

// Once per engine run, before the first frame is drawn; again changes nothing.
void RegisterGameMeshes();

}  // namespace cc
