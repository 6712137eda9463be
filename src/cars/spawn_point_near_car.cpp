/*
 * Moves its own transform each frame to a road place ahead of the active car, or behind it when
 * the place ahead is off the road.
 */
#include "cars/spawn_point_near_car.h"

#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void SpawnPointNearCar::LateUpdate() {
  const VehicleRegistry* registry = VehicleRegistry::Instance();
  const CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  const GameObject* home = start.get();
  if (car == nullptr) {
    if (home != nullptr) {
      transform().setPosition(home->transform().position());
      transform().setRotation(home->transform().rotation());
    }
    return;
  }
  Vector3 forward = car->transform().forward();
  // Flattened so a car on a slope does not tilt the direction; one pointing almost straight up or
  // down falls back to the world's forward.
  forward.y = 0;
  if (forward.Magnitude() < 1e-3f) forward = Vector3::Forward();
  forward = forward.Normalized();
  const Vector3 at = car->transform().position();
  // With distance 9, tries 9 ahead, then 9 behind. If neither is on the road, the point keeps its
  // last place.
  for (const float way : {1.0f, -1.0f}) {
    Vector3 place = at + forward * (distance * way);
    if (!city.OnRoad(place, 1.5f)) continue;
    place.y = 0.5f;
    transform().setPosition(place);
    transform().setRotation(Quaternion::LookRotation(forward));
    return;
  }
}

}  // namespace cc
