#include "scenes/garage/garage_view_building.h"

#include "platform/vehicle/vehicle_cameras.h"
#include "presentation/garage_orbit_control.h"

namespace cc {

void AddGarageOrbitCamera(GameObject& camera, GameObject* car) {
  auto* orbit = camera.AddComponent<ShowroomCamera>();
  orbit->target = car;
  orbit->orbitingNow = false;  // it turns only when the player drags
  orbit->orbitX = 217;          // front right of the car, as the garage opens
  orbit->orbitY = 15;
  orbit->distance = 7.5f;
  camera.AddComponent<GarageOrbitControl>()->orbitCamera = orbit;
}

}  // namespace cc
