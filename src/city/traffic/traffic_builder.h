#pragma once
// The city's traffic: as many traffic cars as the player's traffic setting asks (TrafficSaver's
// stored amount, 1 to 100), spread over the lanes of the road grid, under a root "Traffic".

#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "city/city_layout.h"

namespace cc {

// One traffic car, tagged "Traffic" with its body, standing at the origin.
GameObject* BuildTrafficCar(int index);
// `count` cars (the stored amount when negative), none within 30 m of `keepClearOf`.
GameObject* BuildTraffic(const CityLayout& city, Vector3 keepClearOf, int count = -1);

}  // namespace cc
