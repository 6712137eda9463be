#pragma once
// Where the map's HUD groups keep, in units of the 1280 x 720 layout the scaled canvases share:
// money, the menu button, the car controls and the light bar down the left side, the minimap
// under them; the camera switch, the score and the services down the right side, the
// instruments under them; the orders along the top and bottom middle; the free camera's own
// controls between the middle and the right side when it is on.

#include "platform/base/math.h"
#include "platform/core/game_object.h"

namespace cc {

namespace map_hud {
inline constexpr float kEdge = 16;
inline constexpr float kLeftColumn = 280;  // the width of the left side's buttons
inline constexpr float kRow = 38;          // a button's height down the left side
inline constexpr float kRowStep = 44;
inline constexpr float kMenuTop = -50;     // under the money
inline constexpr float kCarsTop = kMenuTop - kRowStep;  // the car controls, under the menu button
inline constexpr float kSirenTop = kCarsTop - 24 - 4 * kRowStep - 6;  // the light bar, under them
inline constexpr float kRightColumn = 260;  // the camera switch and the free camera's sliders
}  // namespace map_hud

// Pins a HUD element by its top left corner to the window's top left corner.
void PinTopLeft(GameObject& object, Vector2 offset, Vector2 size);

}  // namespace cc
