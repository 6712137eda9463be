#include "scenes/common/game_cars.h"

#include "platform/core/engine.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/vehicle/vehicle_input_binding.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/car_models.h"
#include "garage/tuning_price_list.h"

namespace cc {

void RegisterGameCars() {
  VehicleInputBinding::Get().enabled = true;  // the keyboard and the gamepad drive the player's car
  VehicleKit& kit = VehicleKit::Get();
  if (kit.carCount() > 0) return;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    Log::Error("Vehicle kit: " + catalogue.error() + "; no cars are listed");
    return;
  }
  for (const std::string& warning : catalogue.value().warnings) Log::Warning("Car catalogue: " + warning);
  auto prices = TuningPriceList::LoadFromContent();
  if (!prices) Log::Error("Tuning: " + prices.error() + "; the cars have no tuning slots");
  for (const CarCatalogueEntry& entry : catalogue.value().cars) {
    GameObject* model = BuildCatalogueCarModel(entry, prices ? &prices.value() : nullptr, catalogue.value().ClassOf(entry));
    kit.AddCar(*model, entry.name);
  }
}

}  // namespace cc
