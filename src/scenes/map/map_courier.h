#pragma once
// The courier work of the map in one call: points, traffic, obstacles, coins, the HUD, the
// target beacon and the fitting of the player's car.

#include "platform/base/math.h"
#include "city/city_layout.h"

namespace cc {

class Text;

void BuildCourierWork(const CityLayout& city, Vector3 playerStart, Text* moneyText);

}  // namespace cc
