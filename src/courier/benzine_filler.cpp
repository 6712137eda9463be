#include "courier/benzine_filler.h"

#include "platform/core/engine.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void BenzineFiller::Start() { _playerVehicle = FindObjectOfType<CarController>(); }

void BenzineFiller::FillBenzine() {
  // The car the player drives now: the one found at start may have been put away or swapped,
  // and the map's first car need not be the player's.
  const VehicleRegistry* registry = VehicleRegistry::Instance();
  CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (car == nullptr) car = _playerVehicle.get();
  if (car == nullptr || !car->useFuelConsumption) return;
  car->fuelTank = car->fuelTankCapacity;
}

}  // namespace cc
