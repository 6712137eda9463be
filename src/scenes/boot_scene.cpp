/*
 * Hands the building of the boot scene straight to BuildBootPieces.
 */
#include "scenes/boot_scene.h"

#include "scenes/shell_scene_pieces.h"

namespace cc {

void BuildBootScene() { BuildBootPieces(); }

}  // namespace cc
