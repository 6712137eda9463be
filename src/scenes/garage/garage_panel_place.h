#pragma once
// Where the garage's category panels open: all in one place along the bottom, between the exit
// and the right edge, under the car; one at a time, each with its close button.

#include "platform/core/game_object.h"

namespace cc {

class CustomizationCanvas;

inline constexpr float kGaragePanelHeight = 248;

// Pins a category panel of that width to its place (its pivot stays its centre).
void PinGaragePanel(GameObject& panel, float width);
// The panel's close button in its top right corner; it shuts whichever panel is open.
void AddGaragePanelClose(GameObject& panel, CustomizationCanvas& menu);

}  // namespace cc
