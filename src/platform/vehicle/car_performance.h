#pragma once
// Sets up a car's engine and gearbox from how it should drive: the top speed it settles at and
// the seconds it takes from a standstill to 60 km/h at full throttle, for its own mass, wheels
// and the resistances it meets.

#include "platform/vehicle/car_controller.h"

namespace cc {

struct DrivePerformance {
  float topSpeed = 180;    // km/h
  float zeroToSixty = 5;   // seconds
};

// Needs the car's rigid body and wheels (its mass and wheel radius); without them it logs and
// leaves the car as it is.
void ApplyDrivePerformance(CarController& car, const DrivePerformance& performance);

}  // namespace cc
