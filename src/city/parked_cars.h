#pragma once
// Cars parked at the kerb of the map's starting road, each in a random body colour
// so the street does not look like one car park of the same model.

#include <vector>

#include "platform/base/math.h"

namespace cc {

struct CityLayout;

void PlaceParkedCars(const CityLayout& city);

// Where the parked cars stand, facing along the road (+x), in the order they are placed.
std::vector<Vector3> ParkedCarPlaces(const CityLayout& city);
// The box a parked car keeps routes out of, in the car's own space.
struct ParkedCarBlock {
  Vector3 centre, size;
};
ParkedCarBlock ParkedCarBlocker();
Quaternion ParkedCarRotation();

}  // namespace cc
