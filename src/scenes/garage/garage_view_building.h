#pragma once
// The garage's camera: an orbit about the car that the player turns by dragging and zooms with
// the mouse wheel, starting from the three-quarter front view.

#include "platform/core/game_object.h"

namespace cc {

// `car` may be none (no car to show): the camera then circles the stand's middle.
void AddGarageOrbitCamera(GameObject& camera, GameObject* car);

}  // namespace cc
