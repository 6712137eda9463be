#pragma once
// What the courier work adds to the city: the pick-up and delivery points under the named
// parents "GivePoints" and "DeliveryPoints", low mud heaps tagged "Obstacle" at the road edges,
// and coins on the lanes.

#include "platform/core/game_object.h"
#include "city/city_layout.h"

namespace cc {

class MoneyScript;

// Where a point beside the road sits: on road (i, j) along x or z, `along` metres from the
// crossing, `side` metres off the centreline, at the height of a car's origin.
Vector3 RoadsidePoint(const CityLayout& city, int i, int j, bool alongX, float along, float side);

void BuildCourierPoints(const CityLayout& city);
void BuildObstacles(const CityLayout& city);
void BuildCoins(const CityLayout& city, MoneyScript* counter);

}  // namespace cc
