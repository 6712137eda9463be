#pragma once
// Where the showroom's texts and buttons sit: pinned to the screen's edges in pixels of the
// 1280 x 720 layout, which the canvas scales to the window; the car keeps the middle.

#include "platform/core/game_object.h"

namespace cc {

void LayOutShowroom(GameObject& canvas);

}  // namespace cc
