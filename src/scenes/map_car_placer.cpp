/*
 * Spawns the player's car when the component starts, at the pose of spawnPoint. A stored index
 * takes precedence over the selectedIndex field, and PlaceCar checks it against the kit's list
 * before spawning.
 */
#include "scenes/map_car_placer.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void MapCarPlacer::Start() {
  if (PlayerPrefs::HasKey(kSelectedCarKey)) selectedIndex = PlayerPrefs::GetInt(kSelectedCarKey, selectedIndex);
  PlaceCar(selectedIndex);
}

// Returns null, after logging an error, when there is no spawn point or the kit is empty;
// placedCar then keeps its earlier value.
CarController* MapCarPlacer::PlaceCar(int index) {
  GameObject* point = spawnPoint.get();
  if (point == nullptr) {
    Log::Error("MapCarPlacer: no spawn point is set");
    return nullptr;
  }
  VehicleKit& kit = VehicleKit::Get();
  if (kit.carCount() == 0) {
    Log::Error("MapCarPlacer: the vehicle kit lists no cars");
    return nullptr;
  }
  // A stored choice from another version of the car list must not leave the player on foot.
  if (index < 0 || index >= kit.carCount()) {
    Log::Warning("MapCarPlacer: car index " + std::to_string(index) + " is not in the car list of " +
                 std::to_string(kit.carCount()) + " cars; car 0 is placed");
    // Only the local index changes. With 5 cars a stored 7 places car 0, while selectedIndex and
    // the stored choice remain 7.
    index = 0;
  }
  CarController* car = kit.SpawnCar(index, point->transform().position(), point->transform().rotation(), true, true,
                                    true);
  placedCar = car;
  return car;
}

}  // namespace cc
