#include "courier/follow_player_car.h"

#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void FollowPlayerCar::Update() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  const CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (car == nullptr) return;  // no car driven: the cycle stays where the last one was
  transform().setPosition(car->transform().position());
  transform().setRotation(car->transform().rotation());
}

}  // namespace cc
