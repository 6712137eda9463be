/*
 * Steps an index around the kit's car list and keeps a label in line with it. Each change of the
 * index ends in Refresh, which rebuilds the label from the kit's names and the shared ownership
 * copy. Placing is handed to the live spawn manager with the index as it stands.
 */
#include "cars/car_spawn_picker.h"

#include "cars/beamng_controller.h"
#include "cars/car_spawn_manager.h"
#include "cars/selected_car_spawner.h"
#include "platform/core/log.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/ui/localization.h"

namespace cc {

void CarSpawnPicker::Start() {
  // The panel starts at the car chosen in the showroom, the one the map placed.
  pickedIndex = SelectedCarSpawner::ChosenCarIndex(pickedIndex);
  Refresh();
}

void CarSpawnPicker::Next() {
  const int count = VehicleKit::Get().carCount();
  pickedIndex = count > 0 ? (pickedIndex + 1) % count : 0;
  Refresh();
}

void CarSpawnPicker::Previous() {
  const int count = VehicleKit::Get().carCount();
  // Adding the count first keeps the remainder from going negative: with five cars, 0 gives (0 + 5
  // - 1) % 5 = 4.
  pickedIndex = count > 0 ? (pickedIndex + count - 1) % count : 0;
  Refresh();
}

void CarSpawnPicker::SpawnPicked() {
  CarSpawnManager* manager = CarSpawnManager::Instance();
  if (manager == nullptr) {
    Log::Warning("CarSpawnPicker: на сцене нет CarSpawnManager");
    return;
  }
  manager->SpawnCar(pickedIndex);
}

// Ownership is read at this moment only, so a later change in the shared copy shows at the next
// call.
void CarSpawnPicker::Refresh() {
  Text* text = pickedName.get();
  if (text == nullptr) return;
  const auto& cars = VehicleKit::Get().cars();
  if (pickedIndex < 0 || pickedIndex >= static_cast<int>(cars.size())) {
    text->text = "—";
    return;
  }
  text->text = cars[static_cast<std::size_t>(pickedIndex)].displayName +
               (BeamngController::IsOwned(pickedIndex) ? std::string() : Translate("cars.notOwnedSuffix"));
}

}  // namespace cc
