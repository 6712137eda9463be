/*
 * Looks the car up once at start and, on request, sets its fuel level straight to capacity;
 * without a car, or with one that burns no fuel, the request does nothing.
 */
#include "courier/benzine_filler.h"

#include "platform/core/engine.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

void BenzineFiller::Start() { _playerVehicle = FindObjectOfType<CarController>(); }

void BenzineFiller::FillBenzine() {
  CarController* car = _playerVehicle.get();
  if (car == nullptr || !car->useFuelConsumption) return;
  car->fuelTank = car->fuelTankCapacity;
}

}  // namespace cc
