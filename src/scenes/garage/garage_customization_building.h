#pragma once
// The garage's customisation menu: a row of category buttons over the car (body paint, rim
// colour, wheel size, upgrades), each opening its panel: the paint station with its picker,
// smoothness slider, buy and cancel and the coin-unlocked random colour tool; the rim colour
// picker; the four wheel size sliders; the upgrade levels and the orbit camera's auto-turn.

namespace cc {

class TuningShopSession;

// Adds the menu's own canvas to the garage scene being built; the garage car must be placed.
void BuildGarageCustomization(TuningShopSession* session);

}  // namespace cc
