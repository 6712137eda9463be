/*
 * Resolves the stored showroom choice to an index in the kit's list, then has the kit place that
 * car at the spawn point. Start writes the resolved index back over the configured one, so
 * selectedIndex afterwards tells which car was asked for.
 */
#include "cars/selected_car_spawner.h"

#include "cars/car_showroom.h"
#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

std::int32_t SelectedCarSpawner::ChosenCarIndex(std::int32_t fallback) {
  if (!PlayerPrefs::HasKey(CarShowroom::kSelectedCarKey)) return fallback;
  const int stored = PlayerPrefs::GetInt(CarShowroom::kSelectedCarKey, fallback);
  // Valid indices run from 0 to count - 1: with 5 cars, a stored 4 is kept, while 5 or -1 gives
  // the fallback.
  const int count = VehicleKit::Get().carCount();
  // A choice stored with another car list must not leave the player on foot.
  if (stored < 0 || stored >= count) {
    Log::Warning(FormatIndexed("SelectedCarSpawner: выбранная машина {0} вне списка из {1} машин, ставится машина {2}",
                               stored, count, fallback));
    return fallback;
  }
  return stored;
}

void SelectedCarSpawner::Start() {
  selectedIndex = ChosenCarIndex(selectedIndex);
  spawnedCar = SpawnCar(selectedIndex);
}

CarController* SelectedCarSpawner::SpawnCar(std::int32_t index) {
  const GameObject* point = spawnPosition.get();
  if (point == nullptr) {
    Log::Error("SelectedCarSpawner: не задана точка спавна!");
    return nullptr;
  }
  return VehicleKit::Get().SpawnCar(index, point->transform().position(), point->transform().rotation(), true, true,
                                    true);
}

}  // namespace cc
