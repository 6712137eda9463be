#pragma once
// The garage scene's builder: the chosen car on its stand, the tuning categories, the basket,
// the plate and body-kit corner and the customisation menu, laid out for the window.

namespace cc {

// The garage: the car model with its tuning slots, a category browser per slot, the tuning
// shop session and the basket screen.
void BuildGarageScene();

}  // namespace cc
