#pragma once
// How a renderer's piece looks to the 3D renderer, read from its materials, overrides and its
// mesh's look: colour, picture and glow of a material slot, gloss and the surface pattern. Pure
// reading, no OpenGL, shared by the per-frame pieces and the merged city meshes.

#include "platform/base/math.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/render/mesh_library.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_library.h"

namespace cc {

// What a slot without a colour of its own draws with.
inline constexpr Color kUntinted{0.75f, 0.75f, 0.75f, 1};

// The colour a renderer's material slot draws with: "_BaseColor" or "_Color", overrides included.
Color SlotColor(const Renderer& renderer, int slot);
Color SurfaceColor(const Renderer& renderer);
// The picture a renderer's material slot shows, when the game made one of that name.
const TextureImage* SlotTexture(const Renderer& renderer, int slot);
// Light a part gives off by itself (a lamp that is on): "_EmissionColor" of a material with the
// "_EMISSION" keyword, or of a renderer's own override (the kit's lamps).
Color SlotEmission(const Renderer& renderer);
// How shiny a part is: the material's "_Smoothness" when it has one, else what its mesh's look says.
float Gloss(const Renderer& renderer, const MeshLook* look);
// The pattern a piece of this look and size shows (a square road piece is a crossing).
scene_shaders::Pattern PatternFor(const MeshLook* look, Vector3 size);
// Slabs lying on the ground: nothing beneath them to shade, so they cast no shadow.
bool LiesOnTheGround(scene_shaders::Pattern pattern);

}  // namespace cc
