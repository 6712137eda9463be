#pragma once

namespace cc {

// The garage: the car model with its tuning slots, a category browser per slot, the tuning
// shop session and the basket screen.
void BuildGarageScene();

}  // namespace cc
