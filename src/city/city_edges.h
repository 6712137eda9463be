#pragma once
// The walls that close the city: four barriers just outside the outer roads, so a car driven
// to the edge stops there instead of falling off the world.

#include "platform/core/game_object.h"
#include "city/city_layout.h"

namespace cc {

// How far the drivable city reaches (x and z alike), road edges included.
struct CityBounds {
  float min = 0;
  float max = 0;
};
CityBounds DrivableBounds(const CityLayout& layout);

// Builds "CityEdges" with the walls "Barrier_North", "_South", "_East" and "_West".
GameObject* BuildCityEdges(const CityLayout& layout = {});

}  // namespace cc
