#pragma once
// The garage's customisation menu: a row of category buttons over the car (body paint, rim
// colour, wheel size, upgrades), each opening its panel: the paint station with its picker,
// smoothness slider, buy and cancel and the coin-unlocked random colour tool; the rim colour
// picker; the four wheel size sliders; the upgrade levels and the orbit camera's auto-turn.

#include "platform/core/game_object.h"

namespace cc {

class CustomizationCanvas;
class TuningShopSession;

struct GarageCustomization {
  Ref<GameObject> canvas;  // the menu's own canvas, "CustomizationCanvas"
  Ref<CustomizationCanvas> menu;
  Ref<GameObject> categoryRow;  // the category buttons, in order
  Ref<GameObject> coinsLabel;
  Ref<GameObject> coinsText;
};

// Adds the menu's own canvas to the garage scene being built; the garage car must be placed.
GarageCustomization BuildGarageCustomization(TuningShopSession* session);

}  // namespace cc
