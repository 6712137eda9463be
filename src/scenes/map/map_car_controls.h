#pragma once
// The map's car controls: the chosen car placed at the start through SelectedCarSpawner, and the
// HUD panel of the spawn manager (pick a car, place it, switch control, remove the car driven).

#include "platform/core/game_object.h"

namespace cc {

struct CityLayout;

// `start` is where the chosen car stands at first; new cars are placed on the road ahead of the
// car driven (or behind it when ahead is no road).
void BuildMapCarControls(GameObject& canvas, GameObject& start, const CityLayout& city);

}  // namespace cc
