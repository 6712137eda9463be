#pragma once
// The map's driving screen: the city's barriers, the car reset, the instruments (speed, gear,
// fuel), the minimap, the camera key and the pause panel, on a canvas of their own that scales
// with the window.

#include "platform/core/game_object.h"
#include "city/city_layout.h"

namespace cc {

// `camera` carries the player camera; `spawn` is where a car with no road near goes back to.
void BuildMapDriving(const CityLayout& city, GameObject& camera, GameObject& spawn);

}  // namespace cc
