/*
 * Leaves the whole boot scene to the shared shell pieces.
 */
#include "scenes/boot/boot_scene.h"

#include "scenes/common/shell_scene_pieces.h"

namespace cc {

void BuildBootScene() { BuildBootPieces(); }

}  // namespace cc
