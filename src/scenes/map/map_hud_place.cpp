/*
 * Sets anchor and pivot alike, so offsets further down are negative.
 */
#include "scenes/map/map_hud_place.h"

#include "platform/ui/ui_building.h"

namespace cc {

void PinTopLeft(GameObject& object, Vector2 offset, Vector2 size) { Pin(object, {0, 1}, {0, 1}, offset, size); }

}  // namespace cc
