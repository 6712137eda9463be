/*
 * Sets the orbit distance every frame from the length of the registered player car's "Body"
 * collider; without a car, orbit or collider the last distance stays.
 */
#include "cars/orbit_fits_shown_car.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_cameras.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void OrbitFitsShownCar::Update() {
  auto* orbit = GetComponent<CarSelectionOrbit>();
  const VehicleRegistry* registry = VehicleRegistry::Instance();
  const CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (orbit == nullptr || car == nullptr) return;
  const Transform* body = car->transform().Find("Body");
  const BoxCollider* box = body != nullptr ? body->gameObject().GetComponent<BoxCollider>() : nullptr;
  // A collider 12 long gives 12 * 1.2 + 3.5 = 17.9, while lengths up to 3.75 stay at the minimum
  // of 8.
  if (box != nullptr) orbit->distance = std::max(8.0f, box->size().z * 1.2f + 3.5f);
}

}  // namespace cc
