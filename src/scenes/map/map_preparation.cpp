#include "scenes/map/map_preparation.h"

#include "cars/car_showroom.h"
#include "city/city_layout.h"
#include "city/city_walkable_geometry.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

ScenePreparationStep PrepareMap() {
  NavMeshSystem::Get().Prepare(CityWalkableGeometry(CityLayout{}));
  // The map's spawner says what it makes of a choice outside the list; here it is only skipped.
  const int chosen = PlayerPrefs::GetInt(CarShowroom::kSelectedCarKey, 0);
  int steps = 0;
  return [chosen, steps]() mutable {
    // The first step comes in the frame that asked for the map; the car gets a frame of its own
    // after it (the first car built also draws the plate pictures).
    if (++steps <= 2) {
      if (steps == 2) VehicleKit::Get().Model(chosen);
      return false;
    }
    return NavMeshSystem::Get().PreparationFinished();
  };
}

}  // namespace cc
