#pragma once
// The garage's stand: a floor and a copy of the car chosen in the showroom ("SelectedRCCVehicle"),
// the same model the map drives, with its fitted parts and paint.

namespace cc {

class CarTuningVisualController;

// Builds the floor and places the chosen car on it as the scene's player car, standing still;
// answers its tuning slots, or none when the kit has no car to place.
CarTuningVisualController* PlaceGarageCar();

}  // namespace cc
