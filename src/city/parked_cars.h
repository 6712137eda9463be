#pragma once
// Cars parked along the pavement beside the map's starting road, each in a random body colour
// so the street does not look like one car park of the same model.

namespace cc {

struct CityLayout;

void PlaceParkedCars(const CityLayout& city);

}  // namespace cc
